// CoCreateInstance on the simulated machine. The one class it knows is the IIS configuration admin
// manager, served in-process by our configuration host from the machine's applicationHost.config; a
// machine without IIS (or no machine at all) has no such class registered.
#include "confighost/ConfigHost.h"
#include "platform/AppHostInterfaces.h"
#include "platform/Ole32.h"
#include "platform/TestSeams.h"
#include "platform/posix/ComApartment.h"
#include "platform/posix/Machine.h"

namespace win {
namespace {

constexpr char16_t kConfigFile[] = u"C:\\Windows\\System32\\inetsrv\\config\\applicationHost.config";

HRESULT CreateAdminManager(REFIID iid, void** object) {
    const auto configFile = posix::MapWindowsPath(kConfigFile);
    if (!configFile) return REGDB_E_CLASSNOTREG;
    return confighost::CreateAdminManager(*configFile, iid, object);
}

}  // namespace

HRESULT CoCreateInstance(REFCLSID classId, IUnknown* outer, DWORD context, REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!posix::ComInitializedOnThisThread()) return CO_E_NOTINITIALIZED;
    if (auto fault = seams::ShouldFail(seams::Fault::CoCreateInstance))
        return *fault == seams::FaultMode::Fail ? REGDB_E_CLASSNOTREG : S_OK;
    if (!(classId == CLSID_AppHostAdminManager) || (context & CLSCTX_INPROC_SERVER) == 0) return REGDB_E_CLASSNOTREG;
    // The admin manager cannot be aggregated.
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return CreateAdminManager(iid, object);
}

}  // namespace win
