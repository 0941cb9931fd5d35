#include "frontend/MachineChoice.h"

#include <system_error>
#include <utility>

#include "frontend/Defaults.h"
#include "frontend/FrontendError.h"
#include "platform/frontend/FrontendHost.h"

namespace browse::frontend {

namespace fs = std::filesystem;

void CheckMachineFolder(const fs::path& dir) {
    std::error_code error;
    if (!fs::exists(dir, error)) throw FrontendError("no machine folder at " + dir.string());
    if (!fs::is_directory(dir, error)) throw FrontendError(dir.string() + " is a file, not a machine folder");
    if (!fs::exists(dir / "HKLM.reg", error) && !fs::is_directory(dir / "drive_c", error))
        throw FrontendError(dir.string() + " is not a simulated machine: it holds neither HKLM.reg nor drive_c/");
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
    std::error_code error;
    if (!options.machine && !fs::exists(machine, error))
        throw FrontendError("no demo machine at " + machine.string() +
                            "; name a machine with --machine or a configuration file with --config");
    CheckMachineFolder(machine);
    if (!win::launcher::CanWriteInto(machine)) return ChosenMachine(ThrowawayMachine::CopyOf(machine));
    return ChosenMachine(machine);
}

}  // namespace browse::frontend
