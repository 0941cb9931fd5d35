#include "apphost/AppHostAdmin.h"

#include "apphost/BstrText.h"
#include "apphost/MessageTrail.h"
#include "errors/FormatComError.h"
#include "platform/Ole32.h"

namespace browse {

AppHostAdmin::AppHostAdmin() {
    // The HRESULT says nothing the pointer does not: whatever went wrong, a null manager is the outcome
    // that every later lookup answers for.
    win::CoCreateInstance(win::CLSID_AppHostAdminManager, nullptr, win::CLSCTX_INPROC_SERVER,
                          win::IID_IAppHostAdminManager, manager_.PutVoid());
    if (!manager_) AddTrailMessage(u"[ERR] IIS A.H.A. Admin Manager could be initialized.");
}

ElementRef AppHostAdmin::GetSection(const WideString& sectionName, const WideString& entryPath) const {
    if (!manager_) {
        AddTrailMessage(u"[ERR] IAppHostManager not instantiated!");
        return nullptr;
    }
    const WideString fullPath = MakeConfigPath(entryPath);
    const win::UniqueBstr nameArgument = MakeBstrArgument(sectionName);
    const win::UniqueBstr pathArgument = MakeBstrArgument(fullPath);
    ElementRef section;
    const win::HRESULT hr = manager_->GetAdminSection(nameArgument.Get(), pathArgument.Get(), section.Put());
    if (win::FAILED(hr)) {
        // The full path is named: it is what the configuration system was asked for.
        AddTrailMessage(FormatComError(hr) + u"[ERR] " + u"Could not get Admin Section '" + sectionName +
                        u"', with entry path '" + fullPath + u"'.");
        return nullptr;
    }
    return section;
}

WideString MakeConfigPath(const WideString& entryPath) {
    WideString fullPath = RootConfigPath;
    if (entryPath == RootConfigPath) return fullPath;
    if (entryPath.empty() || entryPath.front() != u'/') fullPath += u'/';
    return fullPath + entryPath;
}

}  // namespace browse
