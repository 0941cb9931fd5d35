// The one walk over an element's default collection.
#pragma once

#include "apphost/ElementRef.h"

namespace browse {

// Calls `predicate(ElementRef&)` for every element of `parent`'s collection, in index order, a null
// element included. Raises _com_error(E_POINTER) for a null parent.
template <typename Predicate>
void ApplyPredicate(const ElementRef& parent, Predicate predicate);

}  // namespace browse

#include "apphost/CollectionWalkImpl.h"
