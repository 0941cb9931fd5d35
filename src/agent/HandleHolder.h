// Owns one Win32 handle and closes it on every way out.
#pragma once

#include "platform/WinTypes.h"

namespace browse {

class HandleHolder {
public:
    HandleHolder() = default;
    HandleHolder(const HandleHolder&) = delete;
    HandleHolder& operator=(const HandleHolder&) = delete;
    virtual ~HandleHolder();

    // Closes the handle if one is held; the holder is empty afterwards.
    virtual void Close();

    // Takes over `handle`, closing the one held before; attaching the held handle again changes nothing.
    void Attach(win::HANDLE handle);
    win::HANDLE Get() const { return handle_; }

private:
    win::HANDLE handle_ = nullptr;
};

}  // namespace browse
