#include "confighost/CollectionAssembler.h"

#include "platform/AsciiCase.h"
#include "platform/Utf.h"

namespace confighost {

void CollectionAssembler::Assemble(const Document& document, NodeKind kind, std::span<const NodeId> children,
                                   std::vector<NodeId>& out) {
    Reset();
    keys_ = ItemKeyAttributes(kind);
    const std::u16string_view itemName = ItemElementName(kind);
    for (NodeId child : children) {
        const std::u16string_view name = document.Name(document.At(child).name);
        if (name == itemName) {
            Append(document, child);
        } else if (name == ClearElementName) {
            Reset();
        } else if (name == RemoveElementName) {
            Remove(document, child);
        }
    }
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (!removed_[i]) out.push_back(items_[i]);
}

void CollectionAssembler::Reset() {
    items_.clear();
    removed_.clear();
    positions_.clear();
    indexed_ = false;
}

void CollectionAssembler::Append(const Document& document, NodeId item) {
    items_.push_back(item);
    removed_.push_back(false);
    if (indexed_) positions_[FoldedKey(document, item)].push_back(items_.size() - 1);
}

void CollectionAssembler::Remove(const Document& document, NodeId removeElement) {
    if (!indexed_) IndexKeys(document);
    auto found = positions_.find(FoldedKey(document, removeElement));
    if (found == positions_.end()) return;
    for (std::size_t position : found->second) removed_[position] = true;
    positions_.erase(found);
}

void CollectionAssembler::IndexKeys(const Document& document) {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (!removed_[i]) positions_[FoldedKey(document, items_[i])].push_back(i);
    indexed_ = true;
}

// The key's attribute values, folded and joined by NUL (which no XML text can hold); a key attribute
// that is not written counts as empty, since keys are never taken from a defaults element.
std::u16string CollectionAssembler::FoldedKey(const Document& document, NodeId element) const {
    std::u16string key;
    for (std::u16string_view keyName : keys_) {
        if (const Attribute* attribute = document.FindAttribute(element, document.FindName(keyName)))
            for (char16_t c : win::Utf8ToUtf16(document.Value(*attribute))) key += win::FoldAsciiCase(c);
        key += u'\0';
    }
    return key;
}

}  // namespace confighost
