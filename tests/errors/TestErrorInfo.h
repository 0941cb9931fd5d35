// Error information for tests: says the description it was given (embedded NULs included), or fails,
// and counts its references.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ComError.h"

namespace testing_com {

class TestErrorInfo : public win::IErrorInfo {
public:
    explicit TestErrorInfo(std::optional<std::u16string_view> description, win::HRESULT result = win::S_OK)
        : result_(result) {
        if (description) description_ = std::u16string(*description);
    }

    win::HRESULT STDMETHODCALLTYPE QueryInterface(win::REFIID, void** object) override {
        *object = nullptr;
        return win::E_NOINTERFACE;
    }
    win::ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    win::ULONG STDMETHODCALLTYPE Release() override { return --references; }
    win::HRESULT STDMETHODCALLTYPE GetGUID(win::GUID*) override { return win::E_NOTIMPL; }
    win::HRESULT STDMETHODCALLTYPE GetSource(win::BSTR*) override { return win::E_NOTIMPL; }
    win::HRESULT STDMETHODCALLTYPE GetDescription(win::BSTR* description) override {
        *description = nullptr;
        if (description_) {
            const auto bytes = static_cast<win::UINT>(description_->size() * sizeof(char16_t));
            *description = win::SysAllocStringByteLen(reinterpret_cast<const char*>(description_->data()), bytes);
        }
        return result_;
    }
    win::HRESULT STDMETHODCALLTYPE GetHelpFile(win::BSTR*) override { return win::E_NOTIMPL; }
    win::HRESULT STDMETHODCALLTYPE GetHelpContext(win::DWORD*) override { return win::E_NOTIMPL; }

    win::ULONG references = 1;

private:
    std::optional<std::u16string> description_;
    win::HRESULT result_;
};

}  // namespace testing_com
