#include "sweep/InProcessAgent.h"

#include <memory>
#include <utility>

#include "agent/AgentEntry.h"
#include "agent/PipeOutput.h"
#include "apphost/MessageTrail.h"
#include "confighost/ConfigHost.h"
#include "frontend/decoder/StreamDecoder.h"
#include "iis/RunFailureReport.h"
#include "platform/frontend/posix/PipeServer.h"
#include "platform/posix/CommandLine.h"
#include "seams/CallRecording.h"
#include "support/TempMachine.h"

namespace sweep {
namespace {

// The run's list as the browser fills it, and what the browse returned.
struct RunState {
    const browse::ItemList* items = nullptr;
    std::optional<int> result;
};

// Passes the calls on to the real browser and lets the trace see the run's list while it is filled.
class WatchedBrowser final : public browse::BrowserBase {
public:
    WatchedBrowser(std::unique_ptr<browse::BrowserBase> browser, RunState& state)
        : browser_(std::move(browser)), state_(state) {}

    int BrowseSites(browse::ItemList& items) override {
        return Watch(items, [&] { return browser_->BrowseSites(items); });
    }
    int BrowseAppPools(browse::ItemList& items) override {
        return Watch(items, [&] { return browser_->BrowseAppPools(items); });
    }

private:
    template <typename Browse>
    int Watch(const browse::ItemList& items, Browse browse) {
        state_.items = &items;
        const int result = browse();
        state_.items = nullptr;
        state_.result = result;
        return result;
    }

    std::unique_ptr<browse::BrowserBase> browser_;
    RunState& state_;
};

// Everything the run sets up for observing is undone on every way out, so that one run cannot leak
// into the next.
class Observation {
public:
    Observation(EntryOutcome& outcome, RunState& state, Mode mode) {
        seams::ResetFaults();
        seams::ClearRecordedCalls();
        browse::ClearMessageTrailForTesting();
        win::posix::OverrideCommandLine(mode == Mode::AppPools ? u"BrowseAgent.exe /AppPools" : u"BrowseAgent.exe");
        seams::SetFailableCallObserver([&outcome, &state](const seams::FaultSite& site, bool failing) {
            outcome.calls.push_back({&site, state.items != nullptr ? state.items->size() : 0});
            if (!failing) return;
            const std::vector<win::WideString> trail = browse::MessageTrail();
            if (!trail.empty()) outcome.trailAtFailure = trail.back();
        });
        browse::SetRunReportObserverForTesting(
            [&outcome](const browse::Exception& report) { outcome.reportLines.push_back(report.line); });
    }
    Observation(const Observation&) = delete;
    Observation& operator=(const Observation&) = delete;
    ~Observation() {
        browse::SetRunReportObserverForTesting({});
        seams::SetFailableCallObserver({});
        seams::ResetFaults();
        win::posix::OverrideCommandLine(std::nullopt);
        browse::PipeHandle.Reset();
    }
};

std::size_t InstallerCalls() {
    std::size_t calls = 0;
    for (const std::string& call : seams::RecordedCalls()) calls += call == "MsiExport64(0,16)";
    return calls;
}

void Decode(const std::string& bytes, EntryOutcome& outcome) {
    try {
        outcome.records = browse::frontend::DecodeStream(bytes);
    } catch (const browse::frontend::StreamDecodeError& error) {
        outcome.decodeError = error.what();
    }
}

}  // namespace

EntryOutcome RunEntry(const std::filesystem::path& machine, Mode mode, unsigned long long failAt) {
    EntryOutcome outcome;
    RunState state;
    testsupport::ScopedMachineVariable useMachine(machine.string());
    win::posix::PipeServer server(machine, browse::PipeName);
    {
        Observation observation(outcome, state, mode);
        if (failAt != 0) seams::ArmNthFailableCall(failAt);
        outcome.exitCode = browse::AgentEntry([&state]() -> std::unique_ptr<browse::BrowserBase> {
            std::unique_ptr<browse::BrowserBase> browser = browse::CreateBrowser();
            if (!browser) return nullptr;
            return std::make_unique<WatchedBrowser>(std::move(browser), state);
        });
        outcome.browseResult = state.result;
        outcome.installerCalls = InstallerCalls();
    }
    // The entry has returned and the pipe is closed, as at the agent's exit: the stream is complete.
    Decode(server.ReadToEnd(), outcome);
    outcome.liveObjects = confighost::LiveObjectCount();
    return outcome;
}

}  // namespace sweep
