#include "PickerFixture.h"

#include <fstream>
#include <iterator>

#include "support/Paths.h"

namespace pickertest {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string DemoConfig() {
    return ReadFile(fs::path(testpaths::DemoMachine()) /
                    "drive_c/Windows/System32/inetsrv/config/applicationHost.config");
}

std::u16string WithMachine(std::u16string text, const std::string& machine) {
    const std::u16string placeholder = u"<machine>";
    const std::size_t at = text.find(placeholder);
    if (at != std::u16string::npos) text.replace(at, placeholder.size(), win::Utf8ToUtf16(machine));
    return text;
}

PickerTest::PickerTest() {
    machine.InstallIis(10, 0);
    machine.WriteConfig(DemoConfig());
    UseAgent(testpaths::AgentExe());
    session.properties[u"MsiRunningElevated"] = u"1";
    launch.machineDir = machine.Dir();
}

void PickerTest::UseAgent(const fs::path& program) {
    const fs::path folder = machine.Path() / "agent";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::create_symlink(program, folder / "BrowseAgent.exe");
    session.properties[u"BROWSEAGENT_PATH"] = win::Utf8ToUtf16(folder.string());
}

void PickerTest::UseFakeAgent(const std::vector<std::pair<std::string, std::string>>& orders) {
    UseAgent(testpaths::FakeAgentExe());
    for (const auto& [name, content] : orders) machine.Write(fs::path("fake_agent") / name, content);
}

}  // namespace pickertest
