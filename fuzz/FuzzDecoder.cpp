// libFuzzer target: arbitrary bytes as the stream a FrontEnd reads from the pipe.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/harness/DecoderRun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem = fuzzharness::DecodeProblem(std::string_view(reinterpret_cast<const char*>(data), size));
    if (problem.empty()) return 0;
    std::fprintf(stderr, "fuzz_decoder: %s\n", problem.c_str());
    std::abort();
}
