#include "confighost/ElementKinds.h"

#include <array>

namespace confighost {
namespace {

struct ChildRule {
    NodeKind parent;
    std::u16string_view name;
    NodeKind child;
};

constexpr std::array ChildRules{
    ChildRule{NodeKind::SitesSection, u"site", NodeKind::Site},
    ChildRule{NodeKind::Site, u"application", NodeKind::Application},
    ChildRule{NodeKind::Site, u"bindings", NodeKind::Bindings},
    ChildRule{NodeKind::Bindings, u"binding", NodeKind::Binding},
    ChildRule{NodeKind::Application, u"virtualDirectory", NodeKind::VirtualDirectory},
    ChildRule{NodeKind::PoolsSection, u"add", NodeKind::Pool},
};

struct CollectionRule {
    NodeKind kind;
    std::u16string_view itemName;
    std::span<const std::u16string_view> keys;
};

constexpr std::array<std::u16string_view, 1> NameKey{u"name"};
constexpr std::array<std::u16string_view, 1> PathKey{u"path"};
constexpr std::array<std::u16string_view, 2> BindingKey{u"protocol", u"bindingInformation"};

constexpr std::array CollectionRules{
    CollectionRule{NodeKind::SitesSection, u"site", NameKey},
    CollectionRule{NodeKind::Site, u"application", PathKey},
    CollectionRule{NodeKind::Application, u"virtualDirectory", PathKey},
    CollectionRule{NodeKind::Bindings, u"binding", BindingKey},
    CollectionRule{NodeKind::PoolsSection, u"add", NameKey},
};

constexpr std::u16string_view SitesSectionName = u"system.applicationHost/sites";
constexpr std::u16string_view PoolsSectionName = u"system.applicationHost/applicationPools";

const CollectionRule* FindCollectionRule(NodeKind kind) {
    for (const CollectionRule& rule : CollectionRules)
        if (rule.kind == kind) return &rule;
    return nullptr;
}

}  // namespace

NodeKind ClassifySection(std::u16string_view elementName) {
    if (elementName == u"sites") return NodeKind::SitesSection;
    if (elementName == u"applicationPools") return NodeKind::PoolsSection;
    return NodeKind::Other;
}

NodeKind ClassifyElement(NodeKind parent, std::u16string_view elementName) {
    for (const ChildRule& rule : ChildRules)
        if (rule.parent == parent && rule.name == elementName) return rule.child;
    return NodeKind::Other;
}

std::u16string_view SectionName(NodeKind kind) {
    if (kind == NodeKind::SitesSection) return SitesSectionName;
    if (kind == NodeKind::PoolsSection) return PoolsSectionName;
    return {};
}

NodeKind SectionKind(std::u16string_view sectionName) {
    if (sectionName == SitesSectionName) return NodeKind::SitesSection;
    if (sectionName == PoolsSectionName) return NodeKind::PoolsSection;
    return NodeKind::Other;
}

std::u16string_view ItemElementName(NodeKind kind) {
    const CollectionRule* rule = FindCollectionRule(kind);
    return rule ? rule->itemName : std::u16string_view{};
}

std::span<const std::u16string_view> ItemKeyAttributes(NodeKind kind) {
    const CollectionRule* rule = FindCollectionRule(kind);
    return rule ? rule->keys : std::span<const std::u16string_view>{};
}

}  // namespace confighost
