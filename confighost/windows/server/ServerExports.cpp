// The two functions COM calls in an in-process server. The DLL is registered under the IIS admin
// manager's class id, so that a program that creates that class gets our configuration host.
#include "confighost/windows/server/ClassFactory.h"
#include "platform/AppHostInterfaces.h"

namespace {

constexpr win::HRESULT kClassNotAvailable = win::MakeHresult(0x80040111u);

}  // namespace

extern "C" win::HRESULT STDMETHODCALLTYPE DllGetClassObject(win::REFCLSID classId, win::REFIID iid, void** object) {
    if (object == nullptr) return win::E_POINTER;
    *object = nullptr;
    if (!(classId == win::CLSID_AppHostAdminManager)) return kClassNotAvailable;
    return confighost::AdminManagerFactory().QueryInterface(iid, object);
}

extern "C" win::HRESULT STDMETHODCALLTYPE DllCanUnloadNow() {
    return confighost::ServerInUse() ? win::S_FALSE : win::S_OK;
}
