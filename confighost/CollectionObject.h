// IAppHostElementCollection over the items of one element of the loaded model.
#pragma once

#include "confighost/ComObject.h"
#include "confighost/Document.h"
#include "platform/AppHostInterfaces.h"

namespace confighost {

class CollectionObject final
    : public ComObject<CollectionObject, win::IAppHostElementCollection, win::IID_IAppHostElementCollection> {
public:
    CollectionObject(SharedDocument document, NodeId owner);

    win::HRESULT STDMETHODCALLTYPE get_Count(win::DWORD* count) override;
    win::HRESULT STDMETHODCALLTYPE get_Item(win::VARIANT index, win::IAppHostElement** element) override;
    win::HRESULT STDMETHODCALLTYPE AddElement(win::IAppHostElement* element, win::INT position) override;
    win::HRESULT STDMETHODCALLTYPE DeleteElement(win::VARIANT index) override;
    win::HRESULT STDMETHODCALLTYPE Clear() override;
    win::HRESULT STDMETHODCALLTYPE CreateNewElement(win::BSTR elementName, win::IAppHostElement** element) override;
    win::HRESULT STDMETHODCALLTYPE get_Schema(win::IAppHostCollectionSchema** schema) override;

private:
    friend class ComObject;
    ~CollectionObject() = default;

    SharedDocument document_;
    NodeId owner_;
};

}  // namespace confighost
