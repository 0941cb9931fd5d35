// The connection to the IIS configuration system: owns the admin manager and opens sections.
#pragma once

#include "apphost/ElementRef.h"
#include "platform/AppHostInterfaces.h"

namespace browse {

using win::WideString;

inline constexpr char16_t RootConfigPath[] = u"MACHINE/WEBROOT/APPHOST";

class AppHostAdmin {
public:
    // Creates the admin manager; never raises on its account (a null manager answers every lookup with null).
    AppHostAdmin();
    AppHostAdmin(const AppHostAdmin& other) = default;  // shares the manager
    AppHostAdmin& operator=(const AppHostAdmin& other) = default;
    ~AppHostAdmin() = default;

    ElementRef GetSection(const WideString& sectionName, const WideString& entryPath) const;

    win::IAppHostAdminManager* Manager() const { return manager_.Get(); }

private:
    win::ComPtr<win::IAppHostAdminManager> manager_;
};

WideString MakeConfigPath(const WideString& entryPath);

}  // namespace browse
