#include "confighost/PropertySchema.h"

#include <array>
#include <cstring>

namespace confighost {
namespace {

struct SchemaEntry {
    NodeKind kind;
    SchemaProperty property;
};

constexpr bool Key = false;
constexpr bool Inheritable = true;

constexpr std::array Schema{
    SchemaEntry{NodeKind::Site, {u"name", PropertyType::String, "", Key}},
    SchemaEntry{NodeKind::Site, {u"id", PropertyType::UInt, "0", Key}},
    SchemaEntry{NodeKind::Site, {u"serverAutoStart", PropertyType::Bool, "true", Inheritable}},
    SchemaEntry{NodeKind::Site, {u"state", PropertyType::RuntimeState, "", Key}},
    SchemaEntry{NodeKind::Binding, {u"protocol", PropertyType::String, "", Inheritable}},
    SchemaEntry{NodeKind::Binding, {u"bindingInformation", PropertyType::String, "", Inheritable}},
    // On a real server these two come from the certificate bindings of the HTTP stack; a test machine
    // writes them on the element.
    SchemaEntry{NodeKind::Binding, {u"certificateHash", PropertyType::String, "", Inheritable}},
    SchemaEntry{NodeKind::Binding, {u"certificateStoreName", PropertyType::String, "", Inheritable}},
    SchemaEntry{NodeKind::Application, {u"path", PropertyType::String, "", Key}},
    SchemaEntry{NodeKind::Application, {u"applicationPool", PropertyType::String, "", Inheritable}},
    SchemaEntry{NodeKind::VirtualDirectory, {u"path", PropertyType::String, "", Key}},
    SchemaEntry{NodeKind::VirtualDirectory, {u"physicalPath", PropertyType::String, "", Inheritable}},
    SchemaEntry{NodeKind::Pool, {u"name", PropertyType::String, "", Key}},
    SchemaEntry{NodeKind::Pool, {u"managedRuntimeVersion", PropertyType::String, "", Inheritable}},
    SchemaEntry{NodeKind::Pool, {u"managedPipelineMode", PropertyType::PipelineMode, "Integrated", Inheritable}},
    SchemaEntry{NodeKind::Pool, {u"autoStart", PropertyType::Bool, "true", Inheritable}},
    SchemaEntry{NodeKind::Pool, {u"state", PropertyType::RuntimeState, "", Key}},
};

}  // namespace

// Every property read asks here: the length is compared before the characters, as bytes.
const SchemaProperty* FindSchemaProperty(NodeKind kind, std::u16string_view name) {
    for (const SchemaEntry& entry : Schema) {
        const std::u16string_view known = entry.property.name;
        if (entry.kind == kind && known.size() == name.size() &&
            std::memcmp(known.data(), name.data(), name.size() * sizeof(char16_t)) == 0)
            return &entry.property;
    }
    return nullptr;
}

}  // namespace confighost
