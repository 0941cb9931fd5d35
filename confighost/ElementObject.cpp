#include "confighost/ElementObject.h"

#include <utility>

#include "confighost/BstrView.h"
#include "confighost/CollectionObject.h"
#include "confighost/ComResults.h"
#include "confighost/HostFaults.h"
#include "confighost/PropertyObject.h"
#include "confighost/PropertyResolver.h"

namespace confighost {

ElementObject::ElementObject(SharedDocument document, NodeId node) : document_(std::move(document)), node_(node) {}

// A section element is named by its section; any other by its XML element name.
win::HRESULT ElementObject::get_Name(win::BSTR* name) {
    if (win::HRESULT answer; SeamAnswered(faults::ElementGetName, name, answer)) return answer;
    if (name == nullptr) return win::E_POINTER;
    const Node& node = document_->At(node_);
    const std::u16string_view section = SectionName(node.kind);
    return ReturnBstr(section.empty() ? document_->Name(node.name) : section, name);
}

// Elements whose kind has no collection answer success with no collection.
win::HRESULT ElementObject::get_Collection(win::IAppHostElementCollection** collection) {
    if (win::HRESULT answer; SeamAnswered(faults::GetCollection, collection, answer)) return answer;
    if (collection == nullptr) return win::E_POINTER;
    *collection = nullptr;
    if (ItemElementName(document_->At(node_).kind).empty()) return win::S_OK;
    return ReturnNew<CollectionObject>(collection, document_, node_);
}

win::HRESULT ElementObject::GetElementByName(win::BSTR name, win::IAppHostElement** element) {
    if (win::HRESULT answer; SeamAnswered(faults::GetElementByName, element, answer)) return answer;
    if (element == nullptr) return win::E_POINTER;
    *element = nullptr;
    const NodeId child = FindChild(BstrView(name));
    if (child == NoNode) return win::HRESULT_INVALID_INDEX;
    return ReturnNew<ElementObject>(element, document_, child);
}

// A site always has its bindings, empty when the file writes none.
NodeId ElementObject::FindChild(std::u16string_view name) const {
    const NodeId child = document_->FindChild(node_, name);
    if (child != NoNode) return child;
    if (document_->At(node_).kind == NodeKind::Site && name == u"bindings") return document_->EmptyBindings();
    return NoNode;
}

win::HRESULT ElementObject::GetPropertyByName(win::BSTR name, win::IAppHostProperty** property) {
    if (win::HRESULT answer; SeamAnswered(faults::GetPropertyByName, property, answer)) return answer;
    if (property == nullptr) return win::E_POINTER;
    *property = nullptr;
    const std::optional<ResolvedProperty> resolved = ResolveProperty(*document_, node_, BstrView(name));
    if (!resolved) return win::HRESULT_INVALID_INDEX;
    return ReturnNew<PropertyObject>(property, document_, *resolved);
}

// The agent never calls the rest.
win::HRESULT ElementObject::get_Properties(win::IAppHostPropertyCollection**) {
    return win::E_NOTIMPL;
}
win::HRESULT ElementObject::get_ChildElements(win::IAppHostChildElementCollection**) {
    return win::E_NOTIMPL;
}
win::HRESULT ElementObject::GetMetadata(win::BSTR, win::VARIANT*) {
    return win::E_NOTIMPL;
}
win::HRESULT ElementObject::SetMetadata(win::BSTR, win::VARIANT) {
    return win::E_NOTIMPL;
}
win::HRESULT ElementObject::get_Schema(win::IAppHostElementSchema**) {
    return win::E_NOTIMPL;
}
win::HRESULT ElementObject::Clear() {
    return win::E_NOTIMPL;
}
win::HRESULT ElementObject::get_Methods(win::IAppHostMethodCollection**) {
    return win::E_NOTIMPL;
}

}  // namespace confighost
