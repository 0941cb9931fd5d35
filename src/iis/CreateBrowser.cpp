#include "iis/BrowserBase.h"
#include "iis/IIsBrowser.h"
#include "iis/IisProbe.h"

namespace browse {

std::unique_ptr<BrowserBase> CreateBrowser() {
    ProbeIisInstallation();
    if (InstalledIisVersion() < MinimumIisVersion) return nullptr;
    return std::make_unique<IIsBrowser>();
}

}  // namespace browse
