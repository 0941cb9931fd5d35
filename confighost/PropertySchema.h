// The properties the host knows by kind of element: their types and their schema defaults. Attributes
// written on an element that this table does not know are string properties.
#pragma once

#include <cstdint>
#include <string_view>

#include "confighost/ElementKinds.h"

namespace confighost {

enum class PropertyType : std::uint8_t {
    String,        // VT_BSTR
    UInt,          // VT_UI4
    Bool,          // VT_BOOL
    PipelineMode,  // VT_I4 enum: Integrated (0), Classic (1)
    RuntimeState,  // what the running server says: Started, Stopped or Unknown; a string form only
};

struct SchemaProperty {
    std::u16string_view name;
    PropertyType type;
    std::string_view defaultText;  // the default as the file would write it
    bool inheritable;              // keys and state are never taken from a defaults element
};

// The schema entry of `name` on an element of `kind`, null when the schema has none.
const SchemaProperty* FindSchemaProperty(NodeKind kind, std::u16string_view name);

}  // namespace confighost
