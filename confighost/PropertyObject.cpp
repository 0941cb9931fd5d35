#include "confighost/PropertyObject.h"

#include <utility>

#include "confighost/ComResults.h"
#include "confighost/HostFaults.h"
#include "confighost/PropertyValue.h"

namespace confighost {

PropertyObject::PropertyObject(SharedDocument document, const ResolvedProperty& property)
    : document_(std::move(document)), property_(property) {}

win::HRESULT PropertyObject::get_Name(win::BSTR* name) {
    if (name == nullptr) return win::E_POINTER;
    return ReturnBstr(property_.name, name);
}

win::HRESULT PropertyObject::get_Value(win::VARIANT* value) {
    if (win::HRESULT answer; SeamAnswered(faults::GetValue, value, answer)) return answer;
    if (value == nullptr) return win::E_POINTER;
    return WriteTypedValue(property_, value);
}

win::HRESULT PropertyObject::get_StringValue(win::BSTR* value) {
    if (win::HRESULT answer; SeamAnswered(faults::GetStringValue, value, answer)) return answer;
    if (value == nullptr) return win::E_POINTER;
    return WriteStringForm(property_, value);
}

// The agent never calls the rest.
win::HRESULT PropertyObject::put_Value(win::VARIANT) {
    return win::E_NOTIMPL;
}
win::HRESULT PropertyObject::Clear() {
    return win::E_NOTIMPL;
}
win::HRESULT PropertyObject::get_Exception(win::IAppHostPropertyException**) {
    return win::E_NOTIMPL;
}
win::HRESULT PropertyObject::GetMetadata(win::BSTR, win::VARIANT*) {
    return win::E_NOTIMPL;
}
win::HRESULT PropertyObject::SetMetadata(win::BSTR, win::VARIANT) {
    return win::E_NOTIMPL;
}
win::HRESULT PropertyObject::get_Schema(win::IAppHostPropertySchema**) {
    return win::E_NOTIMPL;
}

}  // namespace confighost
