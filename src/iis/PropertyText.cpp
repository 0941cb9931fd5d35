#include "iis/PropertyText.h"

#include "apphost/PropertyAccess.h"
#include "platform/Holders.h"

namespace browse {

WideString ValueText(const win::VARIANT& value) {
    if (value.vt != win::VT_BSTR || value.bstrVal == nullptr) return {};
    return WideString(value.bstrVal);
}

WideString ReadPropertyText(const ElementRef& element, const WideString& property) {
    win::UniqueVariant value;
    *value.Put() = GetPropertyValue(element, property, false);
    return ValueText(value.Get());
}

std::optional<WideString> ReadStringForm(const ElementRef& element, const WideString& property) {
    win::UniqueVariant value;
    *value.Put() = GetPropertyValue(element, property, true);
    if (value.Get().vt == win::VT_NULL) return std::nullopt;
    return ValueText(value.Get());
}

}  // namespace browse
