// IAppHostAdminManager over one applicationHost.config, read when a section is first asked for.
#pragma once

#include <filesystem>
#include <memory>

#include "confighost/ComObject.h"
#include "confighost/Document.h"
#include "platform/AppHostInterfaces.h"

namespace confighost {

class AdminManager final : public ComObject<AdminManager, win::IAppHostAdminManager, win::IID_IAppHostAdminManager> {
public:
    explicit AdminManager(std::filesystem::path configFile);

    win::HRESULT STDMETHODCALLTYPE GetAdminSection(win::BSTR sectionName, win::BSTR path,
                                                   win::IAppHostElement** section) override;
    win::HRESULT STDMETHODCALLTYPE GetMetadata(win::BSTR metadataType, win::VARIANT* value) override;
    win::HRESULT STDMETHODCALLTYPE SetMetadata(win::BSTR metadataType, win::VARIANT value) override;
    win::HRESULT STDMETHODCALLTYPE get_ConfigManager(win::IAppHostConfigManager** configManager) override;

private:
    friend class ComObject;
    ~AdminManager() = default;

    win::HRESULT EnsureLoaded();

    std::filesystem::path configFile_;
    // Kept once read; a failed read is tried again at the next call, as the file may appear.
    std::shared_ptr<const Document> document_;
};

}  // namespace confighost
