// Builds the Document from the elements an XML reader reports in document order. The reader knows
// nothing of IIS: the builder keeps <configuration>/<system.applicationHost>/<sites> and
// <applicationPools> (the first of each) and tells the reader to skip everything else, <location>
// elements included, since they are not part of the system.applicationHost sections.
#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "confighost/CollectionAssembler.h"
#include "confighost/Document.h"

namespace confighost {

class ModelBuilder {
public:
    ModelBuilder();

    // Starts an element; its attributes follow, then its children, then EndElement. Returns false
    // when the element is of no interest: the reader then reports nothing of it, and no EndElement.
    bool BeginElement(std::u16string_view name);
    void AddAttribute(std::u16string_view name, std::u16string_view value);
    void EndElement();

    // False once the input broke a rule of well-formed XML that the reader leaves to the builder.
    bool WellFormed() const { return wellFormed_; }

    // The finished document; the builder is spent afterwards.
    std::unique_ptr<Document> Finish();

private:
    struct Frame {
        NodeId node;  // NoNode for <configuration> and <system.applicationHost>
        std::size_t firstPending;
    };

    bool BeginOuterElement(std::u16string_view name);
    NodeId AddNode(std::u16string_view name, NodeKind kind, NodeId parent);
    void CloseNode(const Frame& frame);
    void IndexChildren(Node& node, std::span<const NodeId> children);
    bool IsNewAttributeName(NodeId node, std::u16string_view name);
    std::u16string_view Intern(std::u16string_view name);
    NodeId AddEmptyElement(std::u16string_view name, NodeKind kind);

    std::unique_ptr<Document> document_;
    std::vector<Frame> frames_;
    // Children of the open elements, innermost last; each element takes its own off the end when it closes.
    std::vector<NodeId> pending_;
    std::unordered_map<std::u16string_view, std::u16string_view> names_;
    std::unordered_set<const char16_t*> seenAttributeNames_;
    CollectionAssembler collections_;
    bool sawApplicationHost_ = false;
    bool wellFormed_ = true;
};

}  // namespace confighost
