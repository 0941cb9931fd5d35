#include "confighost/ConfigHost.h"

#include <atomic>
#include <new>

#include "confighost/AdminManager.h"
#include "confighost/ComResults.h"
#include "confighost/LiveObjects.h"

namespace confighost {
namespace {

// Plain static data, so that the count taken for every object made needs no first-use check.
constinit std::atomic<long> liveObjects{0};

std::atomic<long>& LiveObjects() {
    return liveObjects;
}

}  // namespace

void NoteObjectCreated() {
    ++LiveObjects();
}
void NoteObjectDestroyed() {
    --LiveObjects();
}

long LiveObjectCount() {
    return LiveObjects().load();
}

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
