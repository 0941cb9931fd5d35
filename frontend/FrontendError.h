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

}  // namespace browse::frontend
