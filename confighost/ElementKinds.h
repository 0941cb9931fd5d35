// What an element of the two sections is, told from where it stands: a `site` is a site only as an item
// of the sites section, an `add` is a pool only inside the application pools section. The kind decides
// an element's collection, its schema and its defaults.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace confighost {

enum class NodeKind : std::uint8_t {
    Other,  // any element the schema table does not describe: its attributes are plain strings
    SitesSection,
    PoolsSection,
    Site,
    Bindings,
    Binding,
    Application,
    VirtualDirectory,
    Pool,
};

// The section element a child of <system.applicationHost> stands for, Other for any other element.
NodeKind ClassifySection(std::u16string_view elementName);

// The kind of an element named `elementName` below an element of kind `parent`.
NodeKind ClassifyElement(NodeKind parent, std::u16string_view elementName);

// "system.applicationHost/sites" or "system.applicationHost/applicationPools"; empty for other kinds.
std::u16string_view SectionName(NodeKind kind);
// The section kind named `sectionName`, Other when there is no such section.
NodeKind SectionKind(std::u16string_view sectionName);

// The element name of the items of the collection of `kind`; empty when that kind has no collection.
std::u16string_view ItemElementName(NodeKind kind);

// The attributes that make up the key of the items of the collection of `kind`.
std::span<const std::u16string_view> ItemKeyAttributes(NodeKind kind);

inline constexpr std::u16string_view ClearElementName = u"clear";
inline constexpr std::u16string_view RemoveElementName = u"remove";

}  // namespace confighost
