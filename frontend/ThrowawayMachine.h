// A simulated machine the frontend makes for one listing, in a fresh folder of the system's temporary
// folder that only this user may enter: around a configuration file given with --config (with IIS 10.0
// in its registry), or as a copy of a machine the frontend may not write into. The folder goes when the
// object goes, on every way out; one whose frontend was killed is removed by the next frontend.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "frontend/ThrowawayFolder.h"

namespace browse::frontend {

// Where the agent finds its registry and its configuration in a simulated machine.
extern const std::filesystem::path RegistryInMachine;
extern const std::filesystem::path DriveCInMachine;
extern const std::filesystem::path ConfigInMachine;

// The largest configuration file the frontend lists: a hosting server's is a hundred megabytes.
inline constexpr std::uintmax_t MaxConfigBytes = std::uintmax_t{1} << 30;

// Raises FrontendError, naming the file, unless it is a regular file (after links) of at most
// MaxConfigBytes that can be opened for reading. Anything else (a FIFO, a device) is refused at once,
// never opened: it could block or never end.
void CheckConfigFile(const std::filesystem::path& file);

// Removes the throwaway machines of this user whose frontend is gone.
void RemoveAbandonedMachines();

class ThrowawayMachine {
public:
    // A machine whose configuration is `configFile` (checked with CheckConfigFile). Raises FrontendError
    // when the machine cannot be made; nothing is left behind then.
    static std::unique_ptr<ThrowawayMachine> AroundConfig(const std::filesystem::path& configFile);
    // A private copy of `machine`: its registry and its configuration file, which are all the agent reads.
    static std::unique_ptr<ThrowawayMachine> CopyOf(const std::filesystem::path& machine);

    const std::filesystem::path& Dir() const { return folder_.Path(); }

private:
    ThrowawayMachine();

    win::launcher::ThrowawayFolder folder_;
};

}  // namespace browse::frontend
