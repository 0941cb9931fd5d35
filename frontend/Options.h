// The frontend's command line:
//   frontend [--machine DIR | --config FILE] [--apppools] [--format table|tree|json|raw] [--agent PATH]
#pragma once

#include <filesystem>
#include <optional>

namespace browse::frontend {

enum class Format { Table, Tree, Json, Raw };

struct Options {
    std::optional<std::filesystem::path> machine;  // a simulated machine folder
    std::optional<std::filesystem::path> config;   // an applicationHost.config to list on a throwaway machine
    bool appPools = false;
    Format format = Format::Table;
    std::filesystem::path agent;
};

// The options of a command line; none when the user asked for --help, which has then been printed.
// Raises FrontendError with CLI11's one-line reason for anything it cannot accept.
std::optional<Options> ParseOptions(int argc, const char* const* argv);

}  // namespace browse::frontend
