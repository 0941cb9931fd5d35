// VariantChangeType: the standard OLE Automation coercions among the empty and null values, booleans,
// the integer types and strings. What OLE does, and what is relied on:
//   - anything becomes VT_NULL, and anything but VT_NULL becomes VT_EMPTY; VT_NULL becomes nothing else
//     (DISP_E_TYPEMISMATCH);
//   - VT_EMPTY reads as 0, as FALSE and as the empty string;
//   - a number that does not fit the target type fails with DISP_E_OVERFLOW (a VT_UI4 above 2147483647
//     to VT_INT, -1 to VT_UI4); a boolean is 0 or -1 (VARIANT_TRUE), and its string is "0" or "-1";
//   - a string is read as a number (OleNumberText.h), a boolean also from "True" / "False"; a string
//     that is not one fails with DISP_E_TYPEMISMATCH, an empty one included;
//   - on failure the destination is left as it was; on success it is cleared before it is overwritten.
// The agent passes no flags, so no flag changes a result here.
#include <limits>
#include <string>

#include "platform/AsciiCase.h"
#include "platform/OleAut32.h"
#include "platform/posix/OleNumberText.h"
#include "platform/posix/VariantInternals.h"

namespace win {
namespace {

struct IntegerType {
    VARTYPE vt;
    long long min;
    unsigned long long max;
    bool isSigned;
};

constexpr IntegerType kIntegerTypes[] = {
    {VT_I2, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max(), true},
    {VT_I4, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), true},
    {VT_INT, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), true},
    {VT_UI4, 0, std::numeric_limits<std::uint32_t>::max(), false},
    {VT_UINT, 0, std::numeric_limits<std::uint32_t>::max(), false},
};

const IntegerType* IntegerTypeOf(VARTYPE vt) {
    for (const IntegerType& type : kIntegerTypes)
        if (type.vt == vt) return &type;
    return nullptr;
}

// The integer a source value stands for, before it is fitted to the target.
struct SourceNumber {
    bool negative = false;
    unsigned long long magnitude = 0;
    bool tooLarge = false;
    bool bitPattern = false;  // &H / &O text: fits by bit width, not by value
    bool nonZero = false;
};

SourceNumber FromSigned(long long value) {
    SourceNumber number;
    number.negative = value < 0;
    number.magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    number.nonZero = value != 0;
    return number;
}

SourceNumber FromUnsigned(unsigned long long value) {
    SourceNumber number;
    number.magnitude = value;
    number.nonZero = value != 0;
    return number;
}

std::u16string_view TextOf(BSTR text) {
    if (text == nullptr) return {};
    return std::u16string_view(text, SysStringLen(text));
}

HRESULT NumberFromText(BSTR text, SourceNumber& number) {
    const auto parsed = posix::ParseOleNumber(TextOf(text));
    if (!parsed) return DISP_E_TYPEMISMATCH;
    number = {parsed->negative, parsed->magnitude, parsed->tooLarge, parsed->bitPattern, parsed->nonZero};
    return S_OK;
}

HRESULT NumberOf(const VARIANT& source, SourceNumber& number) {
    switch (source.vt) {
        case VT_EMPTY:
            number = {};
            return S_OK;
        case VT_BOOL:
        case VT_I2:  // both are 16 bits in the same place
            number = FromSigned(source.boolVal);
            return S_OK;
        case VT_I4:
            number = FromSigned(source.lVal);
            return S_OK;
        case VT_INT:
            number = FromSigned(source.intVal);
            return S_OK;
        case VT_UI4:
            number = FromUnsigned(source.ulVal);
            return S_OK;
        case VT_UINT:
            number = FromUnsigned(source.uintVal);
            return S_OK;
        case VT_BSTR:
            return NumberFromText(source.bstrVal, number);
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

void Store(const IntegerType& type, long long value, VARIANT& result) {
    result.vt = type.vt;
    switch (type.vt) {
        case VT_I2:  // 16 bits, in the place of a boolean
            result.boolVal = static_cast<std::int16_t>(value);
            break;
        case VT_I4:
            result.lVal = static_cast<LONG>(value);
            break;
        case VT_INT:
            result.intVal = static_cast<INT>(value);
            break;
        case VT_UI4:
            result.ulVal = static_cast<ULONG>(value);
            break;
        case VT_UINT:
            result.uintVal = static_cast<UINT>(value);
            break;
        default:
            break;
    }
}

// A bit pattern fits when it fits the target's width; a signed target then reads it as two's complement.
HRESULT FitBitPattern(const IntegerType& type, const SourceNumber& number, VARIANT& result) {
    const unsigned long long mask = type.isSigned ? type.max * 2 + 1 : type.max;
    if (number.tooLarge || number.magnitude > mask) return DISP_E_OVERFLOW;
    long long value = static_cast<long long>(number.magnitude);
    if (type.isSigned && number.magnitude > type.max) value -= static_cast<long long>(mask) + 1;
    Store(type, value, result);
    return S_OK;
}

HRESULT FitValue(const IntegerType& type, const SourceNumber& number, VARIANT& result) {
    if (number.tooLarge) return DISP_E_OVERFLOW;
    if (number.negative && number.magnitude != 0) {
        if (number.magnitude > static_cast<unsigned long long>(-type.min)) return DISP_E_OVERFLOW;
        Store(type, -static_cast<long long>(number.magnitude), result);
        return S_OK;
    }
    if (number.magnitude > type.max) return DISP_E_OVERFLOW;
    Store(type, static_cast<long long>(number.magnitude), result);
    return S_OK;
}

HRESULT ToInteger(const VARIANT& source, const IntegerType& type, VARIANT& result) {
    // OLE takes a boolean as the bits of a 32-bit -1 when the target has no sign: TRUE is 4294967295.
    if (source.vt == VT_BOOL && !type.isSigned) {
        Store(type, static_cast<std::uint32_t>(static_cast<std::int32_t>(source.boolVal)), result);
        return S_OK;
    }
    SourceNumber number;
    const HRESULT read = NumberOf(source, number);
    if (FAILED(read)) return read;
    return number.bitPattern ? FitBitPattern(type, number, result) : FitValue(type, number, result);
}

HRESULT ToBool(const VARIANT& source, VARIANT& result) {
    result.vt = VT_BOOL;
    if (source.vt == VT_BSTR) {
        const std::u16string_view text = TextOf(source.bstrVal);
        if (EqualsIgnoringAsciiCase(text, u"TRUE") || EqualsIgnoringAsciiCase(text, u"#TRUE#")) {
            result.boolVal = VARIANT_TRUE;
            return S_OK;
        }
        if (EqualsIgnoringAsciiCase(text, u"FALSE") || EqualsIgnoringAsciiCase(text, u"#FALSE#")) {
            result.boolVal = VARIANT_FALSE;
            return S_OK;
        }
    }
    if (source.vt == VT_BOOL) {
        result.boolVal = source.boolVal;
        return S_OK;
    }
    SourceNumber number;
    const HRESULT read = NumberOf(source, number);
    if (FAILED(read)) return read;
    // A boolean is 16 bits wide: a wider bit pattern does not fit, while any other number is just true.
    if (number.bitPattern && (number.tooLarge || number.magnitude > 0xFFFF)) return DISP_E_OVERFLOW;
    result.boolVal = number.nonZero ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

std::u16string DecimalText(long long value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

HRESULT ToString(const VARIANT& source, VARIANT& result) {
    std::u16string text;
    switch (source.vt) {
        case VT_EMPTY:
            break;
        case VT_BOOL:
        case VT_I2:
            text = DecimalText(source.boolVal);
            break;
        case VT_I4:
            text = DecimalText(source.lVal);
            break;
        case VT_INT:
            text = DecimalText(source.intVal);
            break;
        case VT_UI4:
            text = DecimalText(source.ulVal);
            break;
        case VT_UINT:
            text = DecimalText(source.uintVal);
            break;
        default:
            return DISP_E_TYPEMISMATCH;
    }
    result.vt = VT_BSTR;
    result.bstrVal = SysAllocString(text.c_str());
    return result.bstrVal != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT Coerce(const VARIANT& source, VARTYPE target, VARIANT& result) {
    if (target == VT_NULL) {
        result.vt = VT_NULL;
        return S_OK;
    }
    if (source.vt == VT_NULL) return DISP_E_TYPEMISMATCH;
    if (target == VT_EMPTY) return S_OK;
    if (source.vt == target) return posix::DeepCopyVariant(source, result);
    if (target == VT_BSTR) return ToString(source, result);
    if (target == VT_BOOL) return ToBool(source, result);
    if (const IntegerType* type = IntegerTypeOf(target)) return ToInteger(source, *type, result);
    return DISP_E_TYPEMISMATCH;
}

}  // namespace

HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, WORD /*flags*/, VARTYPE type) {
    if (destination == nullptr || source == nullptr) return E_INVALIDARG;
    if (!posix::IsKnownVarType(source->vt) || !posix::IsKnownVarType(type)) return DISP_E_BADVARTYPE;
    if (HRESULT armed; posix::ArmedVariantFault(posix::faults::VariantChangeType, destination, armed)) return armed;
    VARIANT result;
    VariantInit(&result);
    const HRESULT coerced = Coerce(*source, type, result);
    if (FAILED(coerced)) return coerced;
    // The source may be the destination itself: the result is complete before the destination is cleared.
    return posix::ReplaceVariant(destination, result);
}

}  // namespace win
