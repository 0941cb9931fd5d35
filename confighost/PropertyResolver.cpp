#include "confighost/PropertyResolver.h"

#include "confighost/DefaultsChain.h"
#include "confighost/ValueParsing.h"

namespace confighost {
namespace {

// The attribute from the element itself or, when `inherit`, from its defaults elements.
const Attribute* FindWritten(const Document& document, NodeId element, NameId name, bool inherit) {
    if (const Attribute* own = document.FindAttribute(element, name)) return own;
    if (!inherit) return nullptr;
    // The chain is held here: a range over a temporary's member would outlive the temporary.
    const DefaultsChain chain(document, element);
    for (NodeId defaults : chain.Elements())
        if (const Attribute* inherited = document.FindAttribute(defaults, name)) return inherited;
    return nullptr;
}

// A state attribute written on the element stands for the running server's answer on a test machine.
std::string_view RuntimeStateText(const Document& document, NodeId element, std::u16string_view name) {
    if (const Attribute* written = document.FindAttribute(element, document.FindName(name)))
        return document.Value(*written);
    const std::u16string_view autoStartName =
        document.At(element).kind == NodeKind::Site ? u"serverAutoStart" : u"autoStart";
    const SchemaProperty* autoStart = FindSchemaProperty(document.At(element).kind, autoStartName);
    const Attribute* written = FindWritten(document, element, document.FindName(autoStartName), true);
    const std::optional<bool> started = ParseBool(written ? document.Value(*written) : autoStart->defaultText);
    if (!started) return "Unknown";
    return *started ? "Started" : "Stopped";
}

}  // namespace

std::optional<ResolvedProperty> ResolveProperty(const Document& document, NodeId element, std::u16string_view name) {
    const SchemaProperty* schema = FindSchemaProperty(document.At(element).kind, name);
    if (schema && schema->type == PropertyType::RuntimeState)
        return ResolvedProperty{schema->name, schema->type, RuntimeStateText(document, element, name)};
    const PropertyType type = schema ? schema->type : PropertyType::String;
    if (const Attribute* written =
            FindWritten(document, element, document.FindName(name), !schema || schema->inheritable))
        return ResolvedProperty{document.Name(written->name), type, document.Value(*written)};
    if (schema) return ResolvedProperty{schema->name, type, schema->defaultText};
    return std::nullopt;
}

}  // namespace confighost
