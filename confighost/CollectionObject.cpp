#include "confighost/CollectionObject.h"

#include <utility>

#include "confighost/CollectionIndex.h"
#include "confighost/ComResults.h"
#include "confighost/ElementObject.h"
#include "confighost/HostFaults.h"

namespace confighost {

CollectionObject::CollectionObject(SharedDocument document, NodeId owner)
    : document_(std::move(document)), owner_(owner) {}

// An armed SucceedEmpty seam leaves the count unwritten, as a call that produced nothing.
win::HRESULT CollectionObject::get_Count(win::DWORD* count) {
    if (win::HRESULT answer; SeamAnswered(faults::GetCount, static_cast<win::DWORD*>(nullptr), answer)) return answer;
    if (count == nullptr) return win::E_POINTER;
    *count = document_->At(owner_).itemCount;
    return win::S_OK;
}

// A non-integer index is a bad argument; an integer outside the collection is not found.
win::HRESULT CollectionObject::get_Item(win::VARIANT index, win::IAppHostElement** element) {
    if (win::HRESULT answer; SeamAnswered(faults::GetItem, element, answer)) return answer;
    if (element == nullptr) return win::E_POINTER;
    *element = nullptr;
    const CollectionIndex position = ReadCollectionIndex(index);
    if (position.error == IndexError::NotInteger) return win::E_INVALIDARG;
    const auto items = document_->Items(owner_);
    if (position.error || position.position >= items.size()) return win::HRESULT_INVALID_INDEX;
    return ReturnNew<ElementObject>(element, document_, items[position.position]);
}

// The agent never calls the rest.
win::HRESULT CollectionObject::AddElement(win::IAppHostElement*, win::INT) {
    return win::E_NOTIMPL;
}
win::HRESULT CollectionObject::DeleteElement(win::VARIANT) {
    return win::E_NOTIMPL;
}
win::HRESULT CollectionObject::Clear() {
    return win::E_NOTIMPL;
}
win::HRESULT CollectionObject::CreateNewElement(win::BSTR, win::IAppHostElement**) {
    return win::E_NOTIMPL;
}
win::HRESULT CollectionObject::get_Schema(win::IAppHostCollectionSchema**) {
    return win::E_NOTIMPL;
}

}  // namespace confighost
