// Finds what a property of an element stands for: the attribute written on the element, else the
// nearest defaults element that carries it, else the schema default; the runtime state is worked out
// from the element's auto-start setting unless the element states it.
#pragma once

#include <optional>
#include <string_view>

#include "confighost/Document.h"
#include "confighost/PropertySchema.h"

namespace confighost {

struct ResolvedProperty {
    std::u16string_view name;  // stable: the document's or the schema's own text
    PropertyType type;
    std::string_view text;  // UTF-8: as written, as defaulted, or the state word
};

// None when the element has no property of that name (0x80070585 for the caller).
std::optional<ResolvedProperty> ResolveProperty(const Document& document, NodeId element, std::u16string_view name);

}  // namespace confighost
