// Switches file-system redirection off for the thread while it lives, and back on on every way out.
#pragma once

#include "platform/Kernel32.h"

namespace browse {

class FsRedirectionOff {
public:
    FsRedirectionOff() : switchedOff_(win::Wow64DisableWow64FsRedirection(&oldValue_) != win::FALSE) {}
    FsRedirectionOff(const FsRedirectionOff&) = delete;
    FsRedirectionOff& operator=(const FsRedirectionOff&) = delete;
    ~FsRedirectionOff() { Restore(); }

    // Once restored, the old value is forgotten so that it is never restored twice.
    void Restore() {
        if (switchedOff_ && win::Wow64RevertWow64FsRedirection(oldValue_) != win::FALSE) switchedOff_ = false;
    }

private:
    void* oldValue_ = nullptr;
    bool switchedOff_;
};

}  // namespace browse
