// The class object of the admin manager, which COM asks for through DllGetClassObject, and the count
// of locks on the server that DllCanUnloadNow looks at.
#pragma once

#include "platform/Ole32.h"

namespace confighost {

// {00000001-0000-0000-C000-000000000046}
inline constexpr win::IID IID_IClassFactory = {
    0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IClassFactory : win::IUnknown {
    virtual win::HRESULT STDMETHODCALLTYPE CreateInstance(win::IUnknown* outer, win::REFIID iid, void** object) = 0;
    virtual win::HRESULT STDMETHODCALLTYPE LockServer(win::BOOL lock) = 0;
};

// The one class object, which lives as long as the DLL; AddRef and LockServer keep the DLL loaded.
IClassFactory& AdminManagerFactory();

// Whether anything still holds the server: a reference to the class object, a lock, or a live object.
bool ServerInUse();

}  // namespace confighost
