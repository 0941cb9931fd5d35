// The thread's error-information object of the simulated system: one per thread, as COM keeps it.
#include "platform/ComError.h"
#include "platform/posix/ComApartment.h"

namespace win {
namespace {

ComPtr<IErrorInfo>& ThreadErrorInfo() {
    thread_local ComPtr<IErrorInfo> current;
    return current;
}

}  // namespace

void posix::ReleaseThreadErrorInfo() {
    ThreadErrorInfo().Reset();
}

HRESULT SetErrorInfo(DWORD, IErrorInfo* errorInfo) {
    if (errorInfo != nullptr) errorInfo->AddRef();
    ThreadErrorInfo() = ComPtr<IErrorInfo>::Adopt(errorInfo);
    return S_OK;
}

HRESULT GetErrorInfo(DWORD, IErrorInfo** errorInfo) {
    if (errorInfo == nullptr) return E_POINTER;
    *errorInfo = ThreadErrorInfo().Detach();
    return *errorInfo != nullptr ? S_OK : S_FALSE;
}

}  // namespace win
