#include "frontend/MachineChoice.h"

#include <system_error>
#include <utility>

#include "frontend/Defaults.h"
#include "frontend/FrontendError.h"
#include "frontend/FrontendHost.h"
#include "platform/PathText.h"

namespace browse::frontend {

namespace fs = std::filesystem;

namespace {

// The status of `path`; raises FrontendError with the system's reason when it cannot be told (a folder on
// the way that may not be entered, a loop of links). A path where nothing is has the type not_found.
fs::file_status StatusOf(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error && status.type() != fs::file_type::not_found)
        throw FrontendError("cannot use " + win::Utf8OfPath(path) + ": " + error.message());
    return status;
}

}  // namespace

void CheckMachineFolder(const fs::path& dir) {
    const fs::file_status status = StatusOf(dir);
    if (!fs::exists(status)) throw FrontendError("no machine folder at " + win::Utf8OfPath(dir));
    if (!fs::is_directory(status)) throw FrontendError(win::Utf8OfPath(dir) + " is a file, not a machine folder");
    if (!fs::exists(StatusOf(dir / RegistryInMachine)) && !fs::is_directory(StatusOf(dir / DriveCInMachine)))
        throw FrontendError(win::Utf8OfPath(dir) +
                            " is not a simulated machine: it holds neither HKLM.reg nor drive_c/");
}

// What the agent reads is refused here as it is when the frontend places a configuration itself: a
// registry or configuration the agent could not read would only make it list nothing.
void CheckMachineFiles(const fs::path& dir) {
    const fs::path registry = dir / RegistryInMachine;
    if (fs::exists(StatusOf(registry))) {
        const std::string unreadable = win::launcher::ReadFailure(registry);
        if (!unreadable.empty())
            throw FrontendError("cannot open " + win::Utf8OfPath(registry) + " for reading: " + unreadable);
    }
    const fs::path config = dir / ConfigInMachine;
    if (fs::exists(StatusOf(config))) CheckConfigFile(config);
}

ChosenMachine ChooseMachine(const Options& options) {
    if (!win::launcher::ListsMachineFolders()) {
        if (options.machine || options.config)
            throw FrontendError("--machine and --config list simulated machines, which only the Linux build has");
        return ChosenMachine();
    }
    // A frontend killed by a signal it could not catch left its machine behind; this one removes it.
    RemoveAbandonedMachines();
    if (options.config) return ChosenMachine(ThrowawayMachine::AroundConfig(*options.config));
    const fs::path machine = options.machine.value_or(DemoMachine());
    if (!options.machine && StatusOf(machine).type() == fs::file_type::not_found)
        throw FrontendError("no demo machine at " + win::Utf8OfPath(machine) +
                            "; name a machine with --machine or a configuration file with --config");
    CheckMachineFolder(machine);
    CheckMachineFiles(machine);
    if (!win::launcher::CanWriteInto(machine)) return ChosenMachine(ThrowawayMachine::CopyOf(machine));
    return ChosenMachine(machine);
}

}  // namespace browse::frontend
