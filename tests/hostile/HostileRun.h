// The hostile inputs' machine: IIS 10.0 and the configuration under test; the run is the shared one of
// support/AgentRun.h.
#pragma once

#include <string_view>

#include "support/AgentRun.h"
#include "support/ConfigText.h"
#include "support/ListingMode.h"
#include "support/TempMachine.h"

namespace hostile {

using browse::frontend::DecodedRecord;
using testsupport::AgentRun;
using testsupport::Decoded;
using testsupport::LaunchOn;
using testsupport::RunAgent;

using Mode = testsupport::ListingMode;

// A machine with IIS 10.0 installed and `config` as its configuration file.
inline void InstallIis(const testsupport::TempMachine& machine, std::string_view config) {
    machine.InstallIis(10, 0);
    machine.WriteConfig(config);
}

}  // namespace hostile
