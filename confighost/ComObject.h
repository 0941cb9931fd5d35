// IUnknown for the host's objects: a reference count, and QueryInterface answering IUnknown and the
// object's own interface. The derived class is named so that the last Release deletes the right type
// without a virtual destructor, which would add a slot after the platform's ones.
#pragma once

#include "confighost/LiveObjects.h"
#include "platform/Ole32.h"

namespace confighost {

template <typename Derived, typename Interface, const win::IID& InterfaceId>
class ComObject : public Interface {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    win::HRESULT STDMETHODCALLTYPE QueryInterface(win::REFIID iid, void** object) override {
        if (object == nullptr) return win::E_POINTER;
        if (!(iid == win::IID_IUnknown) && !(iid == InterfaceId)) {
            *object = nullptr;
            return win::E_NOINTERFACE;
        }
        AddRef();
        *object = static_cast<Interface*>(this);
        return win::S_OK;
    }

    win::ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }

    win::ULONG STDMETHODCALLTYPE Release() override {
        const win::ULONG left = --references_;
        if (left == 0) delete static_cast<Derived*>(this);
        return left;
    }

protected:
    ComObject() { NoteObjectCreated(); }
    ~ComObject() { NoteObjectDestroyed(); }

private:
    // The host's classes are apartment-threaded: COM calls an object only on the thread of the apartment
    // that made it, so its count needs no atomic instruction (a locked one in every AddRef and Release).
    win::ULONG references_ = 1;
};

}  // namespace confighost
