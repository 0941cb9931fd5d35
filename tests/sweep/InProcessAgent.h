// Runs the agent's entry in this process as the FrontEnd sees it: the pipe served on a machine, the
// command line set, the stream read and decoded once the entry has returned and the pipe is closed (as
// the process exit would close it). Along the way every failable call is traced with how far the run
// had got when it came, so that a sweep can tell what the call it made fail was.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/decoder/DecodedRecord.h"
#include "seams/FaultSite.h"
#include "support/ListingMode.h"

namespace sweep {

using browse::frontend::DecodedRecord;

using Mode = testsupport::ListingMode;

struct TracedCall {
    const seams::FaultSite* site;
    std::size_t recordsBefore;  // records in the run's list when the call was made
};

struct EntryOutcome {
    int exitCode = -1;
    std::optional<int> browseResult;                    // none when no browse ran
    std::optional<std::vector<DecodedRecord>> records;  // none when the stream does not decode
    std::string decodeError;
    std::vector<TracedCall> calls;
    std::u16string trailAtFailure;  // the trail's last entry when the failing call came
    std::vector<int> reportLines;   // the line of each error report the run's handlers built
    std::size_t installerCalls = 0;
    long liveObjects = 0;  // configuration host objects still alive once the run is over
};

// With `failAt` 0 nothing is made to fail; otherwise the failAt-th failable call of the run fails.
EntryOutcome RunEntry(const std::filesystem::path& machine, Mode mode, unsigned long long failAt = 0);

}  // namespace sweep
