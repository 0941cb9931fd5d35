#include "confighost/PropertyValue.h"

#include <array>
#include <charconv>

#include "confighost/ComResults.h"
#include "confighost/ValueParsing.h"

namespace confighost {
namespace {

win::HRESULT WriteString(std::string_view text, win::VARIANT* value) {
    win::BSTR copy = nullptr;
    if (win::HRESULT hr = ReturnBstr(text, &copy); win::FAILED(hr)) return hr;
    value->vt = win::VT_BSTR;
    value->bstrVal = copy;
    return win::S_OK;
}

win::HRESULT WriteUInt(std::string_view text, win::VARIANT* value) {
    const std::optional<std::uint32_t> number = ParseUInt(text);
    if (!number) return win::HRESULT_INVALID_DATA;
    value->vt = win::VT_UI4;
    value->ulVal = *number;
    return win::S_OK;
}

win::HRESULT WriteBool(std::string_view text, win::VARIANT* value) {
    const std::optional<bool> flag = ParseBool(text);
    if (!flag) return win::HRESULT_INVALID_DATA;
    value->vt = win::VT_BOOL;
    value->boolVal = *flag ? win::VARIANT_TRUE : win::VARIANT_FALSE;
    return win::S_OK;
}

win::HRESULT WritePipelineMode(std::string_view text, win::VARIANT* value) {
    const std::optional<EnumValue> mode = ParsePipelineMode(text);
    if (!mode) return win::HRESULT_INVALID_DATA;
    value->vt = win::VT_I4;
    value->lVal = mode->value;
    return win::S_OK;
}

// "007" reads as 7; the string form says what the configuration system understood.
win::HRESULT WriteDecimal(std::string_view text, win::BSTR* out) {
    const std::optional<std::uint32_t> number = ParseUInt(text);
    if (!number) return ReturnBstr(text, out);
    std::array<char, 16> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), *number);
    return ReturnBstr(std::string_view(digits.data(), written.ptr), out);
}

}  // namespace

win::HRESULT WriteTypedValue(const ResolvedProperty& property, win::VARIANT* value) {
    switch (property.type) {
        case PropertyType::UInt:
            return WriteUInt(property.text, value);
        case PropertyType::Bool:
            return WriteBool(property.text, value);
        case PropertyType::PipelineMode:
            return WritePipelineMode(property.text, value);
        case PropertyType::String:
        case PropertyType::RuntimeState:
            break;
    }
    return WriteString(property.text, value);
}

win::HRESULT WriteStringForm(const ResolvedProperty& property, win::BSTR* text) {
    switch (property.type) {
        case PropertyType::UInt:
            return WriteDecimal(property.text, text);
        case PropertyType::Bool: {
            const std::optional<bool> flag = ParseBool(property.text);
            return ReturnBstr(!flag ? property.text : *flag ? "true" : "false", text);
        }
        case PropertyType::PipelineMode: {
            const std::optional<EnumValue> mode = ParsePipelineMode(property.text);
            return ReturnBstr(mode ? mode->name : property.text, text);
        }
        case PropertyType::String:
        case PropertyType::RuntimeState:
            break;
    }
    return ReturnBstr(property.text, text);
}

}  // namespace confighost
