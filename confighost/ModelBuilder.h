// Builds the Document from the elements an XML reader reports in document order. The reader knows
// nothing of IIS: the builder keeps <configuration>/<system.applicationHost>/<sites> and
// <applicationPools> (the first of each) and tells the reader to skip everything else, <location>
// elements included, since they are not part of the system.applicationHost sections.
#pragma once

#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "confighost/CollectionAssembler.h"
#include "confighost/Document.h"
#include "confighost/NameTable.h"

namespace confighost {

class ModelBuilder {
public:
    // Builds both sections, or with a section kind the one section a lookup asked for: an agent lists
    // the sites or the pools, and a hosting server's sites are most of the file.
    explicit ModelBuilder(NodeKind wanted = NodeKind::Other);

    // Starts an element; its attributes follow, then its children, then EndElement. Returns false
    // when the element is of no interest: the reader then reports nothing of it, and no EndElement.
    bool BeginElement(std::u16string_view name);
    // True when the element BeginElement just refused is the section left out for the one asked for:
    // the file must be as well-formed as when it is built, so the reader checks what the builder would
    // have (no attribute name written twice on an element) and what the reader checks of built elements.
    bool SkippedNeedsChecking() const { return skippedNeedsChecking_; }
    // `value` is UTF-8; the document keeps a copy.
    void AddAttribute(std::u16string_view name, std::string_view value);
    void EndElement();

    // Makes room for the elements of an input of `bytes` bytes, so that the model of a large file is not
    // copied from smaller arrays to larger ones as it grows. Room that is not used costs no memory that
    // the system must provide.
    void ExpectInputBytes(std::size_t bytes);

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
    void IndexChildren(NodeId node, std::span<const NodeId> children);
    bool IsNewAttributeName(NodeId node, NameId name);
    NameId Intern(std::u16string_view name);
    NodeId AddEmptyElement(std::u16string_view name, NodeKind kind);

    std::unique_ptr<Document> document_;
    std::vector<Frame> frames_;
    // Children of the open elements, innermost last; each element takes its own off the end when it closes.
    std::vector<NodeId> pending_;
    std::unordered_set<NameId> seenAttributeNames_;
    CollectionAssembler collections_;
    NodeKind wanted_;
    bool sawApplicationHost_ = false;
    bool sawSkippedSection_ = false;
    bool skippedNeedsChecking_ = false;
    bool wellFormed_ = true;
};

}  // namespace confighost
