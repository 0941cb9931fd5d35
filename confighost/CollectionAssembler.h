// Turns the children of a collection element into its items: the item elements in document order,
// where <clear/> drops every item before it and <remove KEY="..."/> the items with that key (keys
// compare without regard to ASCII case).
#pragma once

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "confighost/Document.h"

namespace confighost {

class CollectionAssembler {
public:
    // Appends the items of the collection of `kind`, whose child elements are `children`, to `out`.
    // The scratch state is kept between calls so that assembling a collection allocates nothing once
    // warmed up, unless the collection removes items.
    void Assemble(const Document& document, NodeKind kind, std::span<const NodeId> children, std::vector<NodeId>& out);

private:
    void Reset();
    void Append(const Document& document, NodeId item);
    void Remove(const Document& document, NodeId removeElement);
    void IndexKeys(const Document& document);
    std::u16string FoldedKey(const Document& document, NodeId element) const;

    std::span<const std::u16string_view> keys_;
    std::vector<NodeId> items_;
    std::vector<bool> removed_;
    // Positions in items_ by folded key; built at the first <remove/> only, since most collections have none.
    std::unordered_map<std::u16string, std::vector<std::size_t>> positions_;
    bool indexed_ = false;
};

}  // namespace confighost
