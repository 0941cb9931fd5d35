#include "platform/ComError.h"
#include "platform/Ole32.h"
#include "platform/OleAut32.h"

#include "platform/windows/SystemHeaders.h"

#include <objbase.h>
#include <oleauto.h>

// Our declarations share the system's binary layout; these casts rely on it.
static_assert(sizeof(win::VARIANT) == sizeof(::VARIANT));
static_assert(sizeof(win::GUID) == sizeof(::GUID));

namespace win {

namespace {
::VARIANT* Native(VARIANT* value) {
    return reinterpret_cast<::VARIANT*>(value);
}
// The system declares the sources of these calls without const; it does not change them.
::VARIANT* Native(const VARIANT* value) {
    return reinterpret_cast<::VARIANT*>(const_cast<VARIANT*>(value));
}
const ::GUID& Native(const GUID& guid) {
    return reinterpret_cast<const ::GUID&>(guid);
}
}  // namespace

HRESULT SetErrorInfo(DWORD reserved, IErrorInfo* errorInfo) {
    return ::SetErrorInfo(reserved, reinterpret_cast<::IErrorInfo*>(errorInfo));
}

HRESULT GetErrorInfo(DWORD reserved, IErrorInfo** errorInfo) {
    return ::GetErrorInfo(reserved, reinterpret_cast<::IErrorInfo**>(errorInfo));
}

HRESULT CoInitialize(void* reserved) {
    return ::CoInitialize(reserved);
}

void CoUninitialize() {
    ::CoUninitialize();
}

HRESULT CoCreateInstance(REFCLSID classId, IUnknown* outer, DWORD context, REFIID iid, void** object) {
    return ::CoCreateInstance(Native(classId), reinterpret_cast<::IUnknown*>(outer), context, Native(iid), object);
}

BSTR SysAllocString(LPCWSTR text) {
    return reinterpret_cast<BSTR>(::SysAllocString(windows::Wide(text)));
}

BSTR SysAllocStringByteLen(const char* bytes, UINT length) {
    return reinterpret_cast<BSTR>(::SysAllocStringByteLen(bytes, length));
}

void SysFreeString(BSTR text) {
    ::SysFreeString(reinterpret_cast<::BSTR>(text));
}

UINT SysStringLen(BSTR text) {
    return ::SysStringLen(reinterpret_cast<::BSTR>(text));
}

UINT SysStringByteLen(BSTR text) {
    return ::SysStringByteLen(reinterpret_cast<::BSTR>(text));
}

void VariantInit(VARIANT* value) {
    ::VariantInit(Native(value));
}

HRESULT VariantClear(VARIANT* value) {
    return ::VariantClear(Native(value));
}

HRESULT VariantCopy(VARIANT* destination, const VARIANT* source) {
    return ::VariantCopy(Native(destination), Native(source));
}

HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, WORD flags, VARTYPE type) {
    return ::VariantChangeType(Native(destination), Native(source), flags, type);
}

}  // namespace win
