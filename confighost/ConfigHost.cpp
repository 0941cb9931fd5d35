#include "confighost/ConfigHost.h"

#include <new>

#include "confighost/AdminManager.h"
#include "confighost/ComResults.h"

namespace confighost {

win::HRESULT CreateAdminManager(const std::filesystem::path& configFile, win::REFIID iid, void** object) {
    if (object == nullptr) return win::E_POINTER;
    *object = nullptr;
    win::IAppHostAdminManager* manager = nullptr;
    try {
        if (win::HRESULT created = ReturnNew<AdminManager>(&manager, configFile); win::FAILED(created)) return created;
    } catch (const std::bad_alloc&) {  // copying the path
        return win::E_OUTOFMEMORY;
    }
    const win::HRESULT answered = manager->QueryInterface(iid, object);
    manager->Release();
    return answered;
}

}  // namespace confighost
