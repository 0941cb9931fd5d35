// The picker's custom actions against the real agent on a simulated machine (and the fake agent for
// streams the agent never writes), through a session kept in memory: the demo configuration, IIS 10,
// an elevated installer and the agent of this build in BROWSEAGENT_PATH.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "FakeSession.h"
#include "msi/IisPicker.h"
#include "platform/Utf.h"
#include "support/TempMachine.h"

namespace win::installer {

// Readable rows in a failure message.
inline void PrintTo(const ListRow& row, std::ostream* out) {
    *out << '{' << win::Utf16ToUtf8(row.value) << " | " << win::Utf16ToUtf8(row.text) << '}';
}

}  // namespace win::installer

namespace pickertest {

std::string ReadFile(const std::filesystem::path& path);
std::string DemoConfig();

// `text` with "<machine>" standing for the machine folder `machine`: the diagnosis's lines name it.
std::u16string WithMachine(std::u16string text, const std::string& machine);

// Public members: the failure cases arrange the fixture from outside.
class PickerTest : public testing::Test {
public:
    PickerTest();

    // BROWSEAGENT_PATH names a folder that holds `program` as BrowseAgent.exe.
    void UseAgent(const std::filesystem::path& program);
    // The fake agent, told what to do by files in the machine's fake_agent/ folder.
    void UseFakeAgent(const std::vector<std::pair<std::string, std::string>>& orders);

    void List(browse::picker::PickerKind kind = browse::picker::PickerKind::Sites) {
        browse::picker::ListIisItems(session, kind, launch);
    }
    std::u16string Property(std::u16string_view name) { return session.GetProperty(name); }

    testsupport::TempMachine machine;
    FakeSession session;
    win::launcher::AgentLaunch launch;
};

}  // namespace pickertest
