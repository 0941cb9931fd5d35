// A failure of the frontend itself (bad arguments, an unreadable file, a missing folder): reported as
// one line on stderr with exit code 2, so that it is never mistaken for the agent's own exit code.
#pragma once

#include <stdexcept>

namespace browse::frontend {

class FrontendError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int FrontendFailureExitCode = 2;

// The frontend was told to end by a signal: what it made is gone once this has left every scope, and it
// exits with 128 plus the signal.
struct Interrupted {
    int signal;
};

inline int SignalExitCode(int signal) {
    return 128 + signal;
}

}  // namespace browse::frontend
