#include "agent/HandleHolder.h"

#include "platform/Kernel32.h"

namespace browse {

// Not virtual dispatch: during destruction the holder's own Close is the one that runs anyway.
HandleHolder::~HandleHolder() {
    HandleHolder::Close();
}

void HandleHolder::Close() {
    if (handle_ == nullptr) return;
    win::CloseHandle(handle_);
    handle_ = nullptr;
}

void HandleHolder::Attach(win::HANDLE handle) {
    if (handle == handle_) return;
    Close();
    handle_ = handle;
}

}  // namespace browse
