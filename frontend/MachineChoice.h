// The machine a listing runs on: a simulated machine folder, as given or the demo machine, or one the
// frontend makes for the run. On Windows the agent lists the machine it runs on: there is none to choose.
#pragma once

#include <filesystem>
#include <memory>
#include <utility>

#include "frontend/Options.h"
#include "frontend/ThrowawayMachine.h"

namespace browse::frontend {

class ChosenMachine {
public:
    ChosenMachine() = default;
    explicit ChosenMachine(std::filesystem::path dir) : dir_(std::move(dir)) {}
    explicit ChosenMachine(std::unique_ptr<ThrowawayMachine> throwaway)
        : dir_(throwaway->Dir()), throwaway_(std::move(throwaway)) {}

    // Empty where there is no machine folder to name (Windows).
    const std::filesystem::path& Dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<ThrowawayMachine> throwaway_;  // removed with the choice
};

// Raises FrontendError, naming the folder, unless it is a simulated machine: a folder holding HKLM.reg
// or drive_c/. Nothing is created there.
void CheckMachineFolder(const std::filesystem::path& dir);

// Raises FrontendError, naming the file and the system's reason, when the machine's registry or
// configuration file is there but cannot be used (unreadable, behind a folder that may not be entered,
// a configuration over the size limit): the same answer a configuration given with --config gets.
void CheckMachineFiles(const std::filesystem::path& dir);

// Raises FrontendError for a machine that cannot be listed. A machine folder the frontend may not
// write into (an installed demo machine) is listed through a private copy.
ChosenMachine ChooseMachine(const Options& options);

}  // namespace browse::frontend
