// _com_error: an HRESULT, an optional error-information object, and the system message text for the
// HRESULT, composed on first use the way the compiler's COM support composes it.
#include "platform/ComError.h"

#include <utility>

#include "platform/Kernel32.h"

namespace win {
namespace {

constexpr DWORD kSystemMessageFlags =
    FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
// The replacement text for an HRESULT without a system text fits in this many characters.
constexpr SIZE_T kReplacementCharacters = 32;

constexpr HRESULT kFirstDispatchError = MakeHresult(0x80040200u);
constexpr HRESULT kLastDispatchError = MakeHresult(0x8004FFFFu);
constexpr unsigned kDispatchErrorBase = 0x200;

// Appends `text` at `at`, never past `end` (which is kept for the terminating NUL).
LPWSTR Append(LPWSTR at, LPCWSTR end, const char16_t* text) {
    while (*text != u'\0' && at < end) *at++ = *text++;
    return at;
}

LPWSTR AppendNumber(LPWSTR at, LPCWSTR end, std::uint32_t value, unsigned radix) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    char16_t digits[16];
    int count = 0;
    do {
        digits[count++] = kDigits[value % radix];
        value /= radix;
    } while (value != 0);
    while (count > 0 && at < end) *at++ = digits[--count];
    return at;
}

// "IDispatch error #N" for the dispatch range (N counted from 0x80040200), else "Unknown error 0xHHHH".
void WriteReplacement(HRESULT hr, LPWSTR buffer) {
    LPCWSTR end = buffer + kReplacementCharacters - 1;
    LPWSTR at = buffer;
    const unsigned dispatchNumber = (static_cast<std::uint32_t>(hr) & 0xFFFFu) - kDispatchErrorBase;
    if (hr >= kFirstDispatchError && hr <= kLastDispatchError && dispatchNumber != 0) {
        at = Append(at, end, u"IDispatch error #");
        at = AppendNumber(at, end, dispatchNumber, 10);
    } else {
        at = Append(at, end, u"Unknown error 0x");
        at = AppendNumber(at, end, static_cast<std::uint32_t>(hr), 16);
    }
    *at = u'\0';
}

// The system's text loses the line feed that ends it, and a carriage return before that; a text of a
// single character is left as it is.
void TrimLineEnd(LPWSTR text, DWORD length) {
    if (length <= 1 || text[length - 1] != u'\n') return;
    text[length - 1] = u'\0';
    if (text[length - 2] == u'\r') text[length - 2] = u'\0';
}

LPWSTR ComposeMessage(HRESULT hr) {
    LPWSTR text = nullptr;
    const DWORD length = FormatMessageW(kSystemMessageFlags, nullptr, static_cast<DWORD>(hr),
                                        LANG_NEUTRAL_SUBLANG_DEFAULT, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    if (length != 0 && text != nullptr) {
        TrimLineEnd(text, length);
        return text;
    }
    if (text != nullptr) LocalFree(text);
    text = static_cast<LPWSTR>(LocalAlloc(LPTR, kReplacementCharacters * sizeof(WCHAR)));
    if (text != nullptr) WriteReplacement(hr, text);
    return text;
}

}  // namespace

_com_error::_com_error(HRESULT hr, IErrorInfo* errorInfo, bool addRef)
    : hr_(hr), errorInfo_(ComPtr<IErrorInfo>::Adopt(errorInfo)) {
    if (addRef && errorInfo != nullptr) errorInfo->AddRef();
}

// The copy composes its own message when asked: the text is owned by one object only.
_com_error::_com_error(const _com_error& other) : hr_(other.hr_), errorInfo_(other.errorInfo_) {}

_com_error& _com_error::operator=(const _com_error& other) {
    if (this == &other) return *this;
    hr_ = other.hr_;
    errorInfo_ = other.errorInfo_;
    if (message_ != nullptr) LocalFree(std::exchange(message_, nullptr));
    return *this;
}

_com_error::~_com_error() {
    if (message_ != nullptr) LocalFree(message_);
}

LPCWSTR _com_error::ErrorMessage() const {
    if (message_ == nullptr) message_ = ComposeMessage(hr_);
    return message_;
}

UniqueBstr _com_error::Description() const {
    if (!errorInfo_) return UniqueBstr();
    BSTR description = nullptr;
    if (FAILED(errorInfo_->GetDescription(&description))) {
        SysFreeString(description);
        return UniqueBstr();
    }
    return UniqueBstr(description);
}

}  // namespace win
