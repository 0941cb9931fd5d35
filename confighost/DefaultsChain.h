// The defaults elements an element takes missing attributes from, nearest first: a site from the
// section's <siteDefaults>; an application from its site's <applicationDefaults>, then the section's;
// a virtual directory from its application's <virtualDirectoryDefaults>, then its site's, then the
// section's; a pool from the section's <applicationPoolDefaults>.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "confighost/Document.h"

namespace confighost {

class DefaultsChain {
public:
    DefaultsChain(const Document& document, NodeId element);

    std::span<const NodeId> Elements() const { return {elements_.data(), count_}; }

private:
    void Add(const Document& document, NodeId holder, std::u16string_view defaultsName);

    std::array<NodeId, 3> elements_{};
    std::size_t count_ = 0;
};

}  // namespace confighost
