// IAppHostElement over one element of the loaded model.
#pragma once

#include "confighost/ComObject.h"
#include "confighost/Document.h"
#include "platform/AppHostInterfaces.h"

namespace confighost {

class ElementObject final : public ComObject<ElementObject, win::IAppHostElement, win::IID_IAppHostElement> {
public:
    ElementObject(SharedDocument document, NodeId node);

    win::HRESULT STDMETHODCALLTYPE get_Name(win::BSTR* name) override;
    win::HRESULT STDMETHODCALLTYPE get_Collection(win::IAppHostElementCollection** collection) override;
    win::HRESULT STDMETHODCALLTYPE get_Properties(win::IAppHostPropertyCollection** properties) override;
    win::HRESULT STDMETHODCALLTYPE get_ChildElements(win::IAppHostChildElementCollection** elements) override;
    win::HRESULT STDMETHODCALLTYPE GetMetadata(win::BSTR metadataType, win::VARIANT* value) override;
    win::HRESULT STDMETHODCALLTYPE SetMetadata(win::BSTR metadataType, win::VARIANT value) override;
    win::HRESULT STDMETHODCALLTYPE get_Schema(win::IAppHostElementSchema** schema) override;
    win::HRESULT STDMETHODCALLTYPE GetElementByName(win::BSTR name, win::IAppHostElement** element) override;
    win::HRESULT STDMETHODCALLTYPE GetPropertyByName(win::BSTR name, win::IAppHostProperty** property) override;
    win::HRESULT STDMETHODCALLTYPE Clear() override;
    win::HRESULT STDMETHODCALLTYPE get_Methods(win::IAppHostMethodCollection** methods) override;

private:
    friend class ComObject;
    ~ElementObject() = default;

    NodeId FindChild(std::u16string_view name) const;

    SharedDocument document_;
    NodeId node_;
};

}  // namespace confighost
