#include "confighost/Document.h"

namespace confighost {

std::span<const Attribute> Document::Attributes(NodeId id) const {
    const std::uint32_t first = nodes_[id].firstAttribute;
    const std::size_t end = id + 1 < nodes_.size() ? nodes_[id + 1].firstAttribute : attributes_.size();
    return {attributes_.data() + first, end - first};
}

std::span<const NodeId> Document::Children(NodeId id) const {
    const Node& node = nodes_[id];
    return {members_.data() + node.firstChild, node.childCount};
}

std::span<const NodeId> Document::Items(NodeId id) const {
    const Node& node = nodes_[id];
    return {members_.data() + node.firstItem, node.itemCount};
}

NodeId Document::FindChild(NodeId parent, std::u16string_view name) const {
    const NameId wanted = FindName(name);
    if (wanted == NoName) return NoNode;
    const Node& node = nodes_[parent];
    if (node.childCount > ChildScanLimit) {
        const auto& index = childIndexes_.at(parent);
        auto found = index.find(wanted);
        return found == index.end() ? NoNode : found->second;
    }
    for (NodeId child : Children(parent))
        if (nodes_[child].name == wanted) return child;
    return NoNode;
}

const Attribute* Document::FindAttribute(NodeId id, NameId name) const {
    for (const Attribute& attribute : Attributes(id))
        if (attribute.name == name) return &attribute;
    return nullptr;
}

}  // namespace confighost
