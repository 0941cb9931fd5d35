#include "apphost/CollectionWalk.h"

#include "apphost/MessageTrail.h"
#include "platform/ComError.h"

namespace browse::walk {

CollectionRef OpenCollection(const ElementRef& parent) {
    if (!parent) throw win::_com_error(win::E_POINTER);
    CollectionRef collection;
    // Only the pointer tells whether the element has a default collection.
    parent->get_Collection(collection.Put());
    if (!collection) AddTrailMessage(u"[WARN] Tried to apply predicate to inexistent element collection.");
    return collection;
}

win::DWORD CountOf(win::IAppHostElementCollection& collection) {
    win::DWORD count = 0;
    if (win::FAILED(collection.get_Count(&count))) return 0;
    return count;
}

void FetchItem(win::IAppHostElementCollection& collection, const win::VARIANT& index, ElementRef& element) {
    element.Reset();
    if (win::FAILED(collection.get_Item(index, element.Put()))) element.Reset();
}

}  // namespace browse::walk
