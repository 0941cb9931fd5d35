#include "platform/posix/BrokenPipe.h"

#include <csignal>
#include <mutex>

namespace win::posix {

void IgnoreBrokenPipeSignal() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, nullptr);
    });
}

}  // namespace win::posix
