#include "apphost/PropertyAccess.h"

#include <string>
#include <vector>

#include "apphost/BstrText.h"
#include "apphost/ElementNavigation.h"
#include "apphost/MessageTrail.h"
#include "platform/ComError.h"
#include "platform/Holders.h"

namespace browse {
namespace {

using PropertyRef = win::ComPtr<win::IAppHostProperty>;

// Created empty on first use and cleared when the process ends.
win::VARIANT& SharedNullValue() {
    static win::UniqueVariant nullValue;
    return nullValue.Get();
}

// An owned deep copy for the caller; a copy that cannot be made raises with the copy's HRESULT.
win::VARIANT CopyOf(const win::VARIANT& source) {
    win::UniqueVariant copy;
    const win::HRESULT hr = win::VariantCopy(copy.Put(), &source);
    if (win::FAILED(hr)) throw win::_com_error(hr);
    return copy.Detach();
}

WideString DecimalText(unsigned value) {
    const std::string digits = std::to_string(value);
    return WideString(digits.begin(), digits.end());
}

// Null when the element has no property of that name. A success without a property breaks the
// configuration system's contract and is raised as a null pointer.
PropertyRef FindProperty(const ElementRef& owner, const WideString& name) {
    const win::UniqueBstr nameArgument = MakeBstrArgument(name);
    PropertyRef property;
    if (win::FAILED(owner->GetPropertyByName(nameArgument.Get(), property.Put()))) return nullptr;
    if (!property) throw win::_com_error(win::E_POINTER);
    return property;
}

// The string form, copied byte for byte so that nothing of it (embedded NULs included) is lost. A call
// that gives no string leaves a null VT_BSTR, which reads as empty text.
void ReadStringForm(win::IAppHostProperty& property, win::UniqueVariant& value) {
    win::UniqueBstr text;
    property.get_StringValue(text.Put());
    win::UniqueBstr copy;
    if (text) {
        copy.Reset(
            win::SysAllocStringByteLen(reinterpret_cast<const char*>(text.Get()), win::SysStringByteLen(text.Get())));
        if (!copy) throw win::_com_error(win::E_OUTOFMEMORY);
    }
    win::VARIANT& out = *value.Put();
    out.vt = win::VT_BSTR;
    out.bstrVal = copy.Detach();
}

void ReadValue(win::IAppHostProperty& property, bool asString, win::UniqueVariant& value) {
    if (asString) {
        ReadStringForm(property, value);
        return;
    }
    // A failed call leaves whatever it wrote, VT_EMPTY when it wrote nothing.
    property.get_Value(value.Put());
}

}  // namespace

const win::VARIANT& NullValue() {
    return SharedNullValue();
}

win::VARIANT GetPropertyValue(const ElementRef& element, const WideString& path, bool asString) {
    SharedNullValue().vt = win::VT_NULL;
    if (!element) return CopyOf(NullValue());
    AddTrailMessage(u"[INFO] Trying to get '" + path + u"' property of '" + GetElementName(element) + u"' element.");
    const std::vector<WideString> segments = SplitText(path, u"/");
    // An empty path names no property at all.
    if (segments.empty()) return CopyOf(NullValue());
    const ElementRef owner = StepToLastSegment(element, segments);
    if (!owner) return CopyOf(NullValue());
    const PropertyRef property = FindProperty(owner, segments.back());
    if (!property) return CopyOf(NullValue());
    win::UniqueVariant value;
    ReadValue(*property.Get(), asString, value);
    AddTrailMessage(u"[OK] Found property " + path + u"; has VT=" + DecimalText(value.Get().vt) + u" and Value='" +
                    VariantToText(value.Get()) + u"'.");
    return CopyOf(value.Get());
}

WideString VariantToText(const win::VARIANT& value) {
    win::UniqueVariant text;
    const win::HRESULT hr = win::VariantChangeType(text.Put(), &value, 0, win::VT_BSTR);
    if (win::FAILED(hr)) throw win::CAtlException(hr);
    return BstrToText(text.Get().bstrVal);
}

std::int32_t VariantToInt(const win::VARIANT& value) {
    if (value.vt == win::VT_INT) return value.intVal;
    win::UniqueVariant number;
    const win::HRESULT hr = win::VariantChangeType(number.Put(), &value, 0, win::VT_INT);
    if (win::FAILED(hr)) throw win::_com_error(hr);
    return number.Get().intVal;
}

}  // namespace browse
