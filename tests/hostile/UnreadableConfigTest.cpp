// A configuration path that names no file the agent can read: the section cannot be opened, so the agent
// connects, writes nothing and exits with 0, in both modes, without waiting on anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "hostile/HostileRun.h"
#include "platform/frontend/posix/PipeServer.h"

namespace hostile {
namespace {

namespace fs = std::filesystem;

constexpr char ConfigFolder[] = "drive_c/Windows/System32/inetsrv/config";
constexpr char ConfigName[] = "applicationHost.config";

struct Unreadable {
    const char* name;
    // Puts something unreadable where the configuration belongs; may hold on to what it needs.
    std::shared_ptr<void> (*make)(const testsupport::TempMachine& machine);
};

void PrintTo(const Unreadable& c, std::ostream* out) {
    *out << c.name;
}

fs::path ConfigPath(const testsupport::TempMachine& machine) {
    return machine.Path() / ConfigFolder / ConfigName;
}

std::shared_ptr<void> Directory(const testsupport::TempMachine& machine) {
    fs::create_directories(ConfigPath(machine) / "inside");
    return nullptr;
}

std::shared_ptr<void> DanglingLink(const testsupport::TempMachine& machine) {
    fs::create_directories(ConfigPath(machine).parent_path());
    fs::create_symlink(machine.Path() / "nowhere.config", ConfigPath(machine));
    return nullptr;
}

std::shared_ptr<void> LinkLoop(const testsupport::TempMachine& machine) {
    fs::create_directories(ConfigPath(machine).parent_path());
    fs::create_symlink(ConfigPath(machine), ConfigPath(machine));
    return nullptr;
}

// A FIFO with no writer: opening it for reading would wait forever.
std::shared_ptr<void> Fifo(const testsupport::TempMachine& machine) {
    const fs::path fifos = machine.Path() / "fifos";
    fs::create_directory(fifos);
    auto server = std::make_shared<win::posix::PipeServer>(fifos, u"applicationHost.config");
    fs::create_directories(ConfigPath(machine).parent_path().parent_path());
    fs::create_directory_symlink(fifos / "pipes", ConfigPath(machine).parent_path());
    return server;
}

std::shared_ptr<void> NoReadPermission(const testsupport::TempMachine& machine) {
    machine.WriteConfig(testsupport::ConfigWith("<site name=\"S\" id=\"1\" />", "<add name=\"P\" />"));
    fs::permissions(ConfigPath(machine), fs::perms::none);
    return nullptr;
}

class UnreadableConfigTest : public ::testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableConfigTest, AgentWritesNothingAndExitsZero) {
    testsupport::TempMachine machine;
    machine.InstallIis(10, 0);
    const std::shared_ptr<void> held = GetParam().make(machine);
    std::error_code ignored;
    if (fs::is_regular_file(ConfigPath(machine), ignored) && std::ifstream(ConfigPath(machine)).good())
        GTEST_SKIP() << "this process may read any file (it runs as root)";
    for (Mode mode : {Mode::Sites, Mode::AppPools}) {
        const AgentRun run = RunAgent(machine, mode);
        EXPECT_EQ(run.outcome.exitCode, 0);
        EXPECT_TRUE(run.outcome.connected);
        EXPECT_EQ(run.outcome.bytes, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, UnreadableConfigTest,
                         ::testing::Values(Unreadable{"Directory", Directory}, Unreadable{"DanglingLink", DanglingLink},
                                           Unreadable{"LinkLoop", LinkLoop}, Unreadable{"Fifo", Fifo},
                                           Unreadable{"NoReadPermission", NoReadPermission}),
                         [](const ::testing::TestParamInfo<Unreadable>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hostile
