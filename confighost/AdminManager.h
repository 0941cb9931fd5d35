// IAppHostAdminManager over one applicationHost.config, read when a section is first asked for. A file
// that cannot be read leaves the error information that says which, where and why (LoadErrorInfo.h).
#pragma once

#include <filesystem>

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

    win::HRESULT EnsureLoaded(NodeKind section);

    std::filesystem::path configFile_;
    // Each section is read from the file when it is first asked for, and only it is built: an agent asks
    // for one section, and the sites of a hosting server are nearly all of a large file. Kept once read;
    // a failed read is tried again at the next call, as the file may appear.
    SharedDocument sites_;
    SharedDocument pools_;
};

}  // namespace confighost
