#include "confighost/Document.h"

#include <cstring>

namespace confighost {

std::span<const Attribute> Document::Attributes(NodeId id) const {
    const Node& node = nodes_[id];
    return {attributes_.data() + node.firstAttribute, node.attributeCount};
}

std::span<const NodeId> Document::Children(NodeId id) const {
    const Node& node = nodes_[id];
    return {children_.data() + node.firstChild, node.childCount};
}

std::span<const NodeId> Document::Items(NodeId id) const {
    const Node& node = nodes_[id];
    return {items_.data() + node.firstItem, node.itemCount};
}

NodeId Document::FindChild(NodeId parent, std::u16string_view name) const {
    const Node& node = nodes_[parent];
    if (node.childIndex != UINT32_MAX) {
        const auto& index = childIndexes_[node.childIndex];
        auto found = index.find(name);
        return found == index.end() ? NoNode : found->second;
    }
    for (NodeId child : Children(parent))
        if (nodes_[child].name == name) return child;
    return NoNode;
}

// Names are compared as bytes: the library compares UTF-16 texts a character at a time, and every
// property read looks through an element's attributes.
const Attribute* Document::FindAttribute(NodeId id, std::u16string_view name) const {
    for (const Attribute& attribute : Attributes(id))
        if (attribute.name.size() == name.size() &&
            std::memcmp(attribute.name.data(), name.data(), name.size() * sizeof(char16_t)) == 0)
            return &attribute;
    return nullptr;
}

}  // namespace confighost
