// In-process runs of the agent's entry: a throwaway machine, the FrontEnd's end of the pipe served by
// the test, a browser made by the test, and a clean pipe and call record for every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent/AgentEntry.h"
#include "iis/BrowserBase.h"
#include "platform/frontend/posix/PipeServer.h"
#include "records/BrowseItem.h"
#include "support/TempMachine.h"

namespace browse::testing {

// Appends copies of its records in either mode and notes every call in the recorded calls.
class FakeBrowser : public BrowserBase {
public:
    FakeBrowser(std::vector<BrowseItem> records, int result) : records_(std::move(records)), result_(result) {}
    ~FakeBrowser() override;
    int BrowseSites(ItemList& items) override;
    int BrowseAppPools(ItemList& items) override;

private:
    int Browse(ItemList& items);
    std::vector<BrowseItem> records_;
    int result_;
};

// Three records of the three kinds a run produces.
std::vector<BrowseItem> SampleRecords();

// The pieces a stream of these records is sent in: text, separator, text, ...
std::vector<WideString> Pieces(const std::vector<BrowseItem>& records);

// Only the calls of one of these names (a prefix match, so failed calls count too).
std::vector<std::string> CallsNamed(const std::vector<std::string>& prefixes);

class EntryTest : public ::testing::Test {
protected:
    EntryTest();
    ~EntryTest() override;

    // Serves the pipe on the test's machine.
    void Serve();
    // Runs the entry with a browser holding `records` (or none), as the process would, then closes the
    // pipe as the process exit would.
    int RunEntry(std::optional<std::vector<BrowseItem>> records, int browseResult = 0);
    // Everything the entry wrote, once it has closed the pipe.
    std::string ReadStream();

    testsupport::TempMachine machine;
    testsupport::ScopedMachineVariable machineVariable{machine.Dir()};
    std::unique_ptr<win::posix::PipeServer> server;
    bool browserCreated = false;
};

}  // namespace browse::testing
