// Why the configuration file is refused, for the error information of the call that asked for it: the
// system's reason for a file that cannot be opened or read, the reader's for one that is not well-formed,
// and where in the file the reader stopped.
#pragma once

#include <cstdint>
#include <string>

namespace confighost {

struct ConfigFault {
    std::string reason;        // UTF-8, one line; empty when nothing more than the HRESULT is known
    std::uint32_t line = 0;    // from 1; 0 where the fault has no one place (the file's encoding, say)
    std::uint32_t column = 0;  // from 1, with the line
};

}  // namespace confighost
