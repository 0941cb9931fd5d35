// Replays every input the fuzzers once failed on, and their seeds, through the same checks the fuzzers
// make: fuzz/regressions/host and fuzz/corpus/host as configuration files, fuzz/regressions/decoder and
// fuzz/corpus/decoder as streams.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/harness/DecoderRun.h"
#include "fuzz/harness/HostRun.h"
#include "support/Paths.h"

namespace hostile {
namespace {

namespace fs = std::filesystem;

fs::path FuzzFolder() {
    return fs::path(testpaths::TestData()).parent_path().parent_path() / "fuzz";
}

std::vector<fs::path> Inputs(const std::string& target) {
    std::vector<fs::path> inputs;
    for (const char* kind : {"regressions", "corpus"}) {
        const fs::path folder = FuzzFolder() / kind / target;
        if (!fs::is_directory(folder)) continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    return inputs;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FuzzRegressionTest, ConfigurationHostInputs) {
    const std::vector<fs::path> inputs = Inputs("host");
    ASSERT_FALSE(inputs.empty());
    const fuzzharness::HostMachine machine;
    for (const fs::path& input : inputs)
        EXPECT_EQ(fuzzharness::BrowseBoth(machine, Bytes(input)), "") << input.filename();
}

TEST(FuzzRegressionTest, StreamDecoderInputs) {
    const std::vector<fs::path> inputs = Inputs("decoder");
    ASSERT_FALSE(inputs.empty());
    for (const fs::path& input : inputs) EXPECT_EQ(fuzzharness::DecodeProblem(Bytes(input)), "") << input.filename();
}

}  // namespace
}  // namespace hostile
