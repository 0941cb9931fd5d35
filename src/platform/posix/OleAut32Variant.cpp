// VARIANT life cycle: initialise, clear (freeing what the value owns) and deep copy.
#include "platform/Ole32.h"
#include "platform/OleAut32.h"
#include "platform/posix/VariantInternals.h"

namespace win {

namespace posix {

bool IsKnownVarType(VARTYPE type) {
    switch (type) {
        case VT_EMPTY:
        case VT_NULL:
        case VT_I2:
        case VT_I4:
        case VT_BSTR:
        case VT_ERROR:
        case VT_BOOL:
        case VT_UNKNOWN:
        case VT_UI4:
        case VT_INT:
        case VT_UINT:
            return true;
        default:
            return false;
    }
}

HRESULT DeepCopyVariant(const VARIANT& source, VARIANT& copy) {
    copy = source;
    if (source.vt == VT_BSTR) {
        copy.bstrVal =
            SysAllocStringByteLen(reinterpret_cast<const char*>(source.bstrVal), SysStringByteLen(source.bstrVal));
        if (copy.bstrVal == nullptr) {
            VariantInit(&copy);
            return E_OUTOFMEMORY;
        }
    }
    if (source.vt == VT_UNKNOWN && source.punkVal != nullptr) source.punkVal->AddRef();
    return S_OK;
}

HRESULT ReplaceVariant(VARIANT* destination, VARIANT& result) {
    const HRESULT cleared = VariantClear(destination);
    if (FAILED(cleared)) {
        VariantClear(&result);
        return cleared;
    }
    *destination = result;
    return S_OK;
}

}  // namespace posix

void VariantInit(VARIANT* value) {
    // Only the type code matters to OLE; the rest is zeroed so that a copy never reads stale bytes.
    *value = VARIANT{};
    value->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* value) {
    if (value == nullptr) return E_INVALIDARG;
    if (!posix::IsKnownVarType(value->vt)) return DISP_E_BADVARTYPE;
    if (value->vt == VT_BSTR) SysFreeString(value->bstrVal);
    if (value->vt == VT_UNKNOWN && value->punkVal != nullptr) value->punkVal->Release();
    VariantInit(value);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* destination, const VARIANT* source) {
    if (destination == nullptr || source == nullptr) return E_INVALIDARG;
    if (!posix::IsKnownVarType(source->vt)) return DISP_E_BADVARTYPE;
    if (HRESULT armed; posix::ArmedVariantFault(posix::faults::VariantCopy, destination, armed)) return armed;
    if (destination == source) return S_OK;
    VARIANT copy;
    VariantInit(&copy);
    const HRESULT copied = posix::DeepCopyVariant(*source, copy);
    if (FAILED(copied)) return copied;
    return posix::ReplaceVariant(destination, copy);
}

}  // namespace win
