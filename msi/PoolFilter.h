// The optional filters of the pool list: BROWSEIIS_APPPOOL_RUNTIME ("v4.0", "v2.0", or "none" for no
// managed code) and BROWSEIIS_APPPOOL_PIPELINE ("Integrated" or "Classic"), empty meaning any. A package
// that installs a .NET Framework 4 application offers only the pools that can run it.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "frontend/decoder/DecodedRecord.h"
#include "msi/InstallerSession.h"

namespace browse::picker {

// A filter property with a value the picker does not know; what() is one line that names it.
class FilterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PoolFilter {
    std::optional<std::u16string> runtime;  // as the stream writes it: empty for no managed code
    std::optional<std::u16string> pipeline;

    bool Accepts(const frontend::DecodedRecord& pool) const;
    // "runtime v2.0, pipeline Classic"; empty for no filter.
    std::u16string Describe() const;
};

// Raises FilterError for a value other than those above (compared without regard to case).
PoolFilter PoolFilterOf(win::installer::Session& session);

}  // namespace browse::picker
