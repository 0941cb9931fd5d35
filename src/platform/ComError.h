// The compiler COM support's _com_error and the class library's CAtlException, written once on top of
// the platform seam so that both builds compose the same texts.
#pragma once

#include "Holders.h"
#include "Ole32.h"
#include "OleAut32.h"
#include "WinTypes.h"

namespace win {

// {1CF2B120-547D-101B-8E65-08002B2BD119}
inline constexpr IID IID_IErrorInfo = {0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

struct IErrorInfo : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetGUID(GUID* guid) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSource(BSTR* source) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDescription(BSTR* description) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* helpFile) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* helpContext) = 0;
};

// The thread's error-information object, as a COM server leaves it for its caller when a call fails:
// SetErrorInfo takes a reference (null clears it); GetErrorInfo hands the object over, with its
// reference, and clears it (S_FALSE, null, when there is none).
HRESULT SetErrorInfo(DWORD reserved, IErrorInfo* errorInfo);
HRESULT GetErrorInfo(DWORD reserved, IErrorInfo** errorInfo);

// Not derived from std::exception: the run's handlers tell the two apart.
class _com_error {
public:
    // Takes over one reference to `errorInfo` unless `addRef` asks for a new one.
    explicit _com_error(HRESULT hr, IErrorInfo* errorInfo = nullptr, bool addRef = false);
    _com_error(const _com_error& other);
    _com_error& operator=(const _com_error& other);
    ~_com_error();

    HRESULT Error() const { return hr_; }
    IErrorInfo* ErrorInfo() const { return errorInfo_.Get(); }
    // The system message text for the HRESULT, composed on first use and owned by this object; null only
    // when the system has no text and the replacement buffer cannot be allocated.
    LPCWSTR ErrorMessage() const;
    // The error-information object's description, or an empty holder.
    UniqueBstr Description() const;

private:
    HRESULT hr_;
    ComPtr<IErrorInfo> errorInfo_;
    mutable LPWSTR message_ = nullptr;
};

class CAtlException {
public:
    explicit CAtlException(HRESULT hr) : m_hr(hr) {}
    operator HRESULT() const { return m_hr; }

    HRESULT m_hr;
};

}  // namespace win
