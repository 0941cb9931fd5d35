// CoCreateInstance on the simulated machine: in-process servers only, found in the class table that the
// program filled at its start (platform/InProcessServers.h). A class nobody registered is not registered,
// as on a machine without its component.
#include "platform/Ole32.h"
#include "platform/posix/ClassTable.h"
#include "platform/posix/ComApartment.h"
#include "platform/posix/Faults.h"

namespace win {

HRESULT CoCreateInstance(REFCLSID classId, IUnknown* outer, DWORD context, REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!posix::ComInitializedOnThisThread()) return CO_E_NOTINITIALIZED;
    if (seams::FaultMode armed; seams::Armed(posix::faults::CoCreateInstance, armed))
        return armed == seams::FaultMode::Fail ? REGDB_E_CLASSNOTREG : S_OK;
    const CreateServerObject create = posix::FindInProcessServer(classId);
    if (create == nullptr || (context & CLSCTX_INPROC_SERVER) == 0) return REGDB_E_CLASSNOTREG;
    // None of our servers can be aggregated.
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return create(iid, object);
}

}  // namespace win
