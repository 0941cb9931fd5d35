// The agent that the lister (BrowseIisLister) runs: the one it carries, and no program its caller names.
// The lister runs elevated, after a consent prompt that names it: were it to start a program from its
// command line, any program of the user's could borrow that prompt to run its own elevated.
#pragma once

#include <optional>
#include <string>

#include "msi/TemporaryProgram.h"

namespace browse::picker {

class CarriedAgent {
public:
    // On Windows the agent is in the lister's resources (the one for 64-bit Windows too, in a 32-bit
    // lister), written out where only administrators may change it, and removed when the object goes. On
    // the simulated machine it is the agent beside the lister, `listerPath`. Raises std::runtime_error
    // with a one-line reason when there is none or it cannot be written.
    explicit CarriedAgent(const std::string& listerPath);

    // UTF-8.
    const std::string& Path() const { return path_; }

private:
    std::optional<win::launcher::TemporaryProgram> written_;
    std::string path_;
};

}  // namespace browse::picker
