// libFuzzer target: arbitrary bytes as the IIS configuration file, browsed by both runs.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/harness/HostRun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzharness::HostMachine machine;
    const std::string problem =
        fuzzharness::BrowseBoth(machine, std::string_view(reinterpret_cast<const char*>(data), size));
    if (problem.empty()) return 0;
    std::fprintf(stderr, "fuzz_host: %s\n", problem.c_str());
    std::abort();
}
