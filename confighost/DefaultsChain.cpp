#include "confighost/DefaultsChain.h"

namespace confighost {
namespace {

NodeId ParentOf(const Document& document, NodeId element) {
    return element == NoNode ? NoNode : document.At(element).parent;
}

}  // namespace

DefaultsChain::DefaultsChain(const Document& document, NodeId element) {
    const NodeId parent = ParentOf(document, element);
    switch (document.At(element).kind) {
        case NodeKind::Site:
            Add(document, parent, u"siteDefaults");
            break;
        case NodeKind::Application:
            Add(document, parent, u"applicationDefaults");
            Add(document, ParentOf(document, parent), u"applicationDefaults");
            break;
        case NodeKind::VirtualDirectory: {
            const NodeId site = ParentOf(document, parent);
            Add(document, parent, u"virtualDirectoryDefaults");
            Add(document, site, u"virtualDirectoryDefaults");
            Add(document, ParentOf(document, site), u"virtualDirectoryDefaults");
            break;
        }
        case NodeKind::Pool:
            Add(document, parent, u"applicationPoolDefaults");
            break;
        default:
            break;
    }
}

void DefaultsChain::Add(const Document& document, NodeId holder, std::u16string_view defaultsName) {
    if (holder == NoNode) return;
    const NodeId defaults = document.FindChild(holder, defaultsName);
    if (defaults != NoNode) elements_[count_++] = defaults;
}

}  // namespace confighost
