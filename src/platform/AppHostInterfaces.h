// The IIS configuration administration interfaces the agent calls, with every vtable slot in the order
// of the platform's binary interface. Methods the agent never calls are still declared so that the
// slots after them keep their places.
#pragma once

#include "Ole32.h"
#include "OleAut32.h"
#include "WinTypes.h"

namespace win {

// {228FB8F7-FB53-4FD5-8C7B-FF59DE606C5B}
inline constexpr CLSID CLSID_AppHostAdminManager = {
    0x228FB8F7, 0xFB53, 0x4FD5, {0x8C, 0x7B, 0xFF, 0x59, 0xDE, 0x60, 0x6C, 0x5B}};
// {2B72133B-3F5B-4602-8952-803546CE3344}
inline constexpr CLSID CLSID_AppHostWritableAdminManager = {
    0x2B72133B, 0x3F5B, 0x4602, {0x89, 0x52, 0x80, 0x35, 0x46, 0xCE, 0x33, 0x44}};
// {9BE77978-73ED-4A9A-87FD-13F09FEC1B13}
inline constexpr IID IID_IAppHostAdminManager = {
    0x9BE77978, 0x73ED, 0x4A9A, {0x87, 0xFD, 0x13, 0xF0, 0x9F, 0xEC, 0x1B, 0x13}};
// {64FF8CCC-B287-4DAE-B08A-A72CBF45F453}
inline constexpr IID IID_IAppHostElement = {
    0x64FF8CCC, 0xB287, 0x4DAE, {0xB0, 0x8A, 0xA7, 0x2C, 0xBF, 0x45, 0xF4, 0x53}};
// {C8550BFF-5281-4B1E-AC34-99B6FA38464D}
inline constexpr IID IID_IAppHostElementCollection = {
    0xC8550BFF, 0x5281, 0x4B1E, {0xAC, 0x34, 0x99, 0xB6, 0xFA, 0x38, 0x46, 0x4D}};
// {ED35F7A1-5024-4E7B-A44D-07DDAF4B524D}
inline constexpr IID IID_IAppHostProperty = {
    0xED35F7A1, 0x5024, 0x4E7B, {0xA4, 0x4D, 0x07, 0xDD, 0xAF, 0x4B, 0x52, 0x4D}};

// Passed around only as opaque pointers.
struct IAppHostConfigManager;
struct IAppHostPropertyCollection;
struct IAppHostChildElementCollection;
struct IAppHostElementSchema;
struct IAppHostMethodCollection;
struct IAppHostCollectionSchema;
struct IAppHostPropertyException;
struct IAppHostPropertySchema;
struct IAppHostElement;
struct IAppHostElementCollection;
struct IAppHostProperty;

struct IAppHostAdminManager : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetAdminSection(BSTR sectionName, BSTR path, IAppHostElement** section) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMetadata(BSTR metadataType, VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMetadata(BSTR metadataType, VARIANT value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ConfigManager(IAppHostConfigManager** configManager) = 0;
};

struct IAppHostElement : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Collection(IAppHostElementCollection** collection) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Properties(IAppHostPropertyCollection** properties) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ChildElements(IAppHostChildElementCollection** elements) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMetadata(BSTR metadataType, VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMetadata(BSTR metadataType, VARIANT value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Schema(IAppHostElementSchema** schema) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetElementByName(BSTR name, IAppHostElement** element) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPropertyByName(BSTR name, IAppHostProperty** property) = 0;
    virtual HRESULT STDMETHODCALLTYPE Clear() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Methods(IAppHostMethodCollection** methods) = 0;
};

struct IAppHostElementCollection : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_Count(DWORD* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Item(VARIANT index, IAppHostElement** element) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddElement(IAppHostElement* element, INT position) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeleteElement(VARIANT index) = 0;
    virtual HRESULT STDMETHODCALLTYPE Clear() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateNewElement(BSTR elementName, IAppHostElement** element) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Schema(IAppHostCollectionSchema** schema) = 0;
};

struct IAppHostProperty : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Value(VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Value(VARIANT value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Clear() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_StringValue(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Exception(IAppHostPropertyException** exception) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMetadata(BSTR metadataType, VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMetadata(BSTR metadataType, VARIANT value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Schema(IAppHostPropertySchema** schema) = 0;
};

}  // namespace win
