// The body of ApplyPredicate, included by CollectionWalk.h. The parts that do not depend on the
// predicate's type live in CollectionWalk.cpp, once for every instance.
#pragma once

#include "apphost/ElementRef.h"
#include "platform/Holders.h"

namespace browse {
namespace walk {

using CollectionRef = win::ComPtr<win::IAppHostElementCollection>;

// The default collection of `parent`; null (with a warning in the trail) when it has none. Raises
// _com_error(E_POINTER) for a null parent.
CollectionRef OpenCollection(const ElementRef& parent);
// The number of elements, read once per walk; a failed call counts as none.
win::DWORD CountOf(win::IAppHostElementCollection& collection);
// The element at `index` (a VT_UI4 VARIANT) into `element`, which is released first; null when the call
// fails.
void FetchItem(win::IAppHostElementCollection& collection, const win::VARIANT& index, ElementRef& element);

}  // namespace walk

template <typename Predicate>
void ApplyPredicate(const ElementRef& parent, Predicate predicate) {
    // Declared in the reverse of the order in which they are let go on every way out: the index, the
    // element, the walk's own copy of the predicate, the collection.
    const walk::CollectionRef collection = walk::OpenCollection(parent);
    if (!collection) return;
    Predicate visit = predicate;
    ElementRef element;
    win::UniqueVariant index;
    index.Get().vt = win::VT_UI4;
    index.Get().ulVal = 0;
    // Elements added or removed during the walk do not change how far it goes.
    const win::DWORD count = walk::CountOf(*collection.Get());
    for (; index.Get().ulVal < count; ++index.Get().ulVal) {
        walk::FetchItem(*collection.Get(), index.Get(), element);
        // Each predicate decides what a missing element means; its answer does not steer the walk.
        visit(element);
    }
}

}  // namespace browse
