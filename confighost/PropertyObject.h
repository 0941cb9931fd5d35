// IAppHostProperty over one resolved property of an element of the loaded model.
#pragma once

#include "confighost/ComObject.h"
#include "confighost/Document.h"
#include "confighost/PropertyResolver.h"
#include "platform/AppHostInterfaces.h"

namespace confighost {

class PropertyObject final : public ComObject<PropertyObject, win::IAppHostProperty, win::IID_IAppHostProperty> {
public:
    // `document` keeps the texts that `property` refers to alive.
    PropertyObject(SharedDocument document, const ResolvedProperty& property);

    win::HRESULT STDMETHODCALLTYPE get_Name(win::BSTR* name) override;
    win::HRESULT STDMETHODCALLTYPE get_Value(win::VARIANT* value) override;
    win::HRESULT STDMETHODCALLTYPE put_Value(win::VARIANT value) override;
    win::HRESULT STDMETHODCALLTYPE Clear() override;
    win::HRESULT STDMETHODCALLTYPE get_StringValue(win::BSTR* value) override;
    win::HRESULT STDMETHODCALLTYPE get_Exception(win::IAppHostPropertyException** exception) override;
    win::HRESULT STDMETHODCALLTYPE GetMetadata(win::BSTR metadataType, win::VARIANT* value) override;
    win::HRESULT STDMETHODCALLTYPE SetMetadata(win::BSTR metadataType, win::VARIANT value) override;
    win::HRESULT STDMETHODCALLTYPE get_Schema(win::IAppHostPropertySchema** schema) override;

private:
    friend class ComObject;
    ~PropertyObject() = default;

    SharedDocument document_;
    ResolvedProperty property_;
};

}  // namespace confighost
