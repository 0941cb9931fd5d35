// A simulated machine made around one applicationHost.config, with IIS 10.0 in its registry, in a fresh
// folder under the system's temporary folder. The folder goes when the object goes, on every way out.
#pragma once

#include <filesystem>
#include <string>

namespace browse::frontend {

// Raises FrontendError when the configuration file is missing, a folder, or cannot be opened for reading.
void CheckConfigFile(const std::filesystem::path& file);
// The bytes of a configuration file; raises FrontendError when it is missing or cannot be read.
std::string ReadConfigFile(const std::filesystem::path& file);

class ThrowawayMachine {
public:
    // A machine whose configuration is `configFile` (checked with CheckConfigFile). Raises FrontendError
    // when the machine cannot be made; nothing is left behind then.
    explicit ThrowawayMachine(const std::filesystem::path& configFile);
    ThrowawayMachine(const ThrowawayMachine&) = delete;
    ThrowawayMachine& operator=(const ThrowawayMachine&) = delete;
    ~ThrowawayMachine();

    const std::filesystem::path& Dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace browse::frontend
