// OLE Automation: BSTR and VARIANT, with the platform's binary layout (a VARIANT is passed by value to
// the configuration system's collections, so its size must match: 16 bytes on 32-bit, 24 on 64-bit).
#pragma once

#include "WinTypes.h"

namespace win {

using BSTR = WCHAR*;
using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_BSTR = 8,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_UNKNOWN = 13,
    VT_UI4 = 19,
    VT_INT = 22,
    VT_UINT = 23,
};

struct IUnknown;

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        LONG lVal;
        ULONG ulVal;
        INT intVal;
        UINT uintVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        BSTR bstrVal;
        IUnknown* punkVal;
        struct {
            void* pvRecord;
            void* pRecInfo;
        } brecVal;
    };
};

static_assert(sizeof(VARIANT) == 8 + 2 * sizeof(void*), "VARIANT must keep the platform's size");

BSTR SysAllocString(LPCWSTR text);
// Copies `length` bytes of `bytes` (or leaves them zeroed when `bytes` is null) into a new BSTR.
BSTR SysAllocStringByteLen(const char* bytes, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);

void VariantInit(VARIANT* value);
HRESULT VariantClear(VARIANT* value);
HRESULT VariantCopy(VARIANT* destination, const VARIANT* source);
HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, WORD flags, VARTYPE type);

}  // namespace win
