// Checks of the Windows build under Wine. The agent's two early exits: with another agent running, and
// with no FrontEnd serving the pipe, it exits with 1 without writing anything. The configuration host's
// COM server: created through COM as the agent creates it, it answers as its class and interfaces must.
// Run as
//   wine_checks.exe no-pipe | second-instance | com-server | elevated | lister
// from the folder that holds BrowseAgent.exe; prints what it saw and exits with 0 when the check holds.
// And parts of the FrontEnd's checks that tests/wine/run.sh drives:
//   wine_checks.exe intrude GATE   connects to the pipe as soon as it is served, writes, closes, and then
//                                  creates the file GATE
//   wine_checks.exe hold-event READY  holds the agent's instance event, as an agent that outlived its
//                                  FrontEnd, from creating the file READY until READY.release appears
// Started by the frontend in the agent's place (no arguments), it creates the file named by
// BROWSEAGENT_CHECK_HOLD and stays until that name with ".release" added appears, so that its frontend
// holds the pipe meanwhile; or it waits for the file named by BROWSEAGENT_CHECK_GATE, then connects
// (trying again while the pipe is busy) and writes "agent bytes".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "frontend/FrontendHost.h"
#include "msi/ListingFrames.h"
#include "platform/AppHostInterfaces.h"
#include "platform/Holders.h"
#include "platform/Kernel32.h"
#include "platform/frontend/AgentLauncher.h"
#include "platform/frontend/Elevation.h"

namespace {

using win::launcher::AgentLaunch;
using win::launcher::AgentOutcome;

AgentLaunch Launch(bool servePipe) {
    AgentLaunch launch;
    launch.agentPath = (win::launcher::ProgramFolder() / "BrowseAgent.exe").string();
    launch.servePipe = servePipe;
    return launch;
}

bool Expect(const char* what, const AgentOutcome& outcome, int exitCode, bool connected) {
    const bool held =
        outcome.exitCode == exitCode && outcome.connected == connected && (connected || outcome.bytes.empty());
    std::printf("%s %s: exit code %d (expected %d), %s, %zu bytes\n", held ? "ok" : "FAILED", what, outcome.exitCode,
                exitCode, outcome.connected ? "connected" : "never connected", outcome.bytes.size());
    return held;
}

bool NoPipe() {
    return Expect("no pipe served", win::launcher::RunAgent(Launch(false)), 1, false);
}

// The agent holds an event of the pipe's name while it runs; a second one that finds it exits at once,
// before it opens the pipe. The same run with the event gone connects, so it is the event that counts.
bool SecondInstance() {
    win::HANDLE event = win::CreateEventW(nullptr, win::FALSE, win::FALSE, u"__BrowseIIsPipe__");
    if (event == nullptr) {
        std::printf("FAILED: cannot create the instance event (error %u)\n",
                    static_cast<unsigned>(win::GetLastError()));
        return false;
    }
    const bool refused = Expect("another agent running", win::launcher::RunAgent(Launch(true)), 1, false);
    win::CloseHandle(event);
    const bool ran = Expect("no other agent running", win::launcher::RunAgent(Launch(true)), 0, true);
    return refused && ran;
}

// The agent started the way a FrontEnd that is not elevated starts it, through the shell's "runas" verb
// (Wine's processes are all elevated, so the launch is told to take that way): the pipe accepts it as
// the agent it started, by the process id of the handle the shell returns. Wine's "runas" starts the
// program as it is; no consent prompt is shown.
bool Elevated() {
    AgentLaunch launch = Launch(true);
    launch.elevate = true;
    launch.throughShell = true;
    std::printf("this process is %s\n", win::launcher::ProcessIsElevated() ? "elevated" : "not elevated");
    const AgentOutcome outcome = win::launcher::RunAgent(launch);
    return Expect("an agent started through the shell's runas", outcome, 0, true) && !outcome.bytes.empty();
}

// The lister started as the picker starts it after one consent prompt (through the shell's "runas"): it
// writes out the agent it carries, for each list runs it as a FrontEnd would, hands back the same
// streams as the agent started directly, and leaves nothing in the system's temporary folder.
bool Lister() {
    AgentLaunch lister;
    lister.agentPath = (win::launcher::ProgramFolder() / "BrowseIisLister.exe").string();
    lister.pipeName = u"__BrowseIIsLister__.wine";
    lister.arguments = {"__BrowseIIsLister__.wine", "sites", "pools"};
    lister.throughShell = true;
    const AgentOutcome outcome = win::launcher::RunAgent(lister);
    if (!Expect("the lister started through the shell's runas", outcome, 0, true)) return false;
    const auto frames = browse::picker::ParseFrames(outcome.bytes);
    AgentLaunch pools = Launch(true);
    pools.arguments = {"/AppPools"};
    const std::string direct[] = {win::launcher::RunAgent(Launch(true)).bytes, win::launcher::RunAgent(pools).bytes};
    bool held = frames.size() == 2;
    for (std::size_t i = 0; held && i < 2; ++i) {
        const bool same = frames[i].listed && !direct[i].empty() && frames[i].bytes == direct[i];
        std::printf("%s %s: %zu bytes, %s the agent's own (%zu bytes)%s\n", same ? "ok" : "FAILED",
                    browse::picker::KindWord(frames[i].kind).data(), frames[i].bytes.size(),
                    same ? "the same as" : "not", direct[i].size(),
                    frames[i].listed ? "" : (": " + frames[i].bytes).c_str());
        held = held && same;
    }
    const char* windows = std::getenv("SystemRoot");
    if (windows == nullptr) {
        std::printf("FAILED: no SystemRoot in the environment\n");
        return false;
    }
    std::size_t left = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(windows) / "Temp"))
        left += entry.path().filename().wstring().rfind(L"BrowseAgent-", 0) == 0;
    std::printf("%s the system's temporary folder holds %zu folders BrowseAgent-*\n", left == 0 ? "ok" : "FAILED",
                left);
    return held && left == 0;
}

bool ExpectResult(const char* what, win::HRESULT got, win::HRESULT expected) {
    std::printf("%s %s: 0x%08x (expected 0x%08x)\n", got == expected ? "ok" : "FAILED", what,
                static_cast<unsigned>(got), static_cast<unsigned>(expected));
    return got == expected;
}

// An outer object for the aggregation request, which the admin manager refuses.
struct Outer final : win::IUnknown {
    win::HRESULT STDMETHODCALLTYPE QueryInterface(win::REFIID, void** object) override {
        *object = nullptr;
        return win::E_NOINTERFACE;
    }
    win::ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    win::ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

win::HRESULT Create(win::IUnknown* outer, win::REFIID iid, void** object) {
    return win::CoCreateInstance(win::CLSID_AppHostAdminManager, outer, win::CLSCTX_INPROC_SERVER, iid, object);
}

win::HRESULT Section(win::IAppHostAdminManager& manager, const char16_t* name, const char16_t* path) {
    win::UniqueBstr sectionName(win::SysAllocString(name));
    win::UniqueBstr sectionPath(win::SysAllocString(path));
    win::ComPtr<win::IAppHostElement> section;
    return manager.GetAdminSection(sectionName.Get(), sectionPath.Get(), section.Put());
}

// The class as COM serves it from the registered DLL: its factory, its interfaces through
// QueryInterface, and its answers to requests that need no configuration file.
bool ComServer() {
    const win::HRESULT started = win::CoInitialize(nullptr);
    bool held = true;
    {
        Outer outer;
        win::ComPtr<win::IUnknown> refused;
        held &= ExpectResult("aggregation", Create(&outer, win::IID_IUnknown, refused.PutVoid()),
                             win::CLASS_E_NOAGGREGATION);
        win::ComPtr<win::IAppHostElement> element;
        held &= ExpectResult("an interface it does not have",
                             Create(nullptr, win::IID_IAppHostElement, element.PutVoid()), win::E_NOINTERFACE);
        win::ComPtr<win::IUnknown> unknown;
        held &= ExpectResult("IUnknown", Create(nullptr, win::IID_IUnknown, unknown.PutVoid()), win::S_OK);
        win::ComPtr<win::IAppHostAdminManager> manager;
        if (unknown)
            held &= ExpectResult("IAppHostAdminManager through QueryInterface",
                                 unknown->QueryInterface(win::IID_IAppHostAdminManager, manager.PutVoid()), win::S_OK);
        if (manager) {
            held &= ExpectResult("a path outside MACHINE/WEBROOT/APPHOST",
                                 Section(*manager.Get(), u"system.applicationHost/sites", u"MACHINE/WEBROOT"),
                                 win::E_INVALIDARG);
            held &= ExpectResult("a section it does not serve",
                                 Section(*manager.Get(), u"system.webServer/asp", u"MACHINE/WEBROOT/APPHOST"),
                                 win::HRESULT_INVALID_INDEX);
        }
        held &= manager && unknown;
    }
    if (started == win::S_OK) win::CoUninitialize();
    return held;
}

}  // namespace

constexpr char16_t PipePath[] = u"\\\\.\\pipe\\__BrowseIIsPipe__";
constexpr char AgentBytes[] = "agent bytes";

bool AppearsWithinAMinute(const std::filesystem::path& file) {
    for (int wait = 0; wait < 6000; ++wait) {
        std::error_code ignored;
        if (std::filesystem::exists(file, ignored)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A client that tries for a minute, as long as the pipe is not there or busy.
win::HANDLE ConnectWithinAMinute() {
    for (int attempt = 0; attempt < 6000; ++attempt) {
        win::HANDLE pipe = win::CreateFileW(PipePath, win::GENERIC_WRITE, 0, nullptr, win::OPEN_EXISTING,
                                            win::FILE_ATTRIBUTE_NORMAL, nullptr);
        if (pipe != win::INVALID_HANDLE_VALUE) return pipe;
        const win::DWORD error = win::GetLastError();
        if (error != win::ERROR_FILE_NOT_FOUND && error != win::ERROR_PIPE_BUSY) return pipe;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return win::INVALID_HANDLE_VALUE;
}

bool WriteAndClose(win::HANDLE pipe, const char* bytes) {
    win::DWORD written = 0;
    const bool wrote = win::WriteFile(pipe, bytes, static_cast<win::DWORD>(std::strlen(bytes)), &written, nullptr);
    win::CloseHandle(pipe);
    return wrote;
}

int Intrude(const char* gate) {
    win::HANDLE pipe = ConnectWithinAMinute();
    if (pipe == win::INVALID_HANDLE_VALUE) {
        std::printf("FAILED: the intruder never connected (error %u)\n", static_cast<unsigned>(win::GetLastError()));
        return 1;
    }
    WriteAndClose(pipe, "not the agent");
    std::ofstream{std::filesystem::path(gate)};
    std::printf("ok: connected before the agent, wrote and closed\n");
    return 0;
}

// Holds the agent's instance event, as an agent whose FrontEnd was ended would, from the moment it creates
// the file READY until the same name with ".release" added appears (or a minute has passed).
int HoldEvent(const char* ready) {
    win::HANDLE event = win::CreateEventW(nullptr, win::FALSE, win::FALSE, u"__BrowseIIsPipe__");
    if (event == nullptr) {
        std::printf("FAILED: cannot create the instance event (error %u)\n",
                    static_cast<unsigned>(win::GetLastError()));
        return 1;
    }
    std::ofstream{std::filesystem::path(ready)};
    const bool released = AppearsWithinAMinute(std::string(ready) + ".release");
    win::CloseHandle(event);
    std::printf("%s: held the instance event\n", released ? "ok" : "FAILED");
    return released ? 0 : 3;
}

// Started by a frontend in the agent's place: what it does is told by the environment.
int AgentRole() {
    // Stays while the test needs the frontend to hold the pipe: says when it is there, and goes once the
    // same file with ".release" added appears (or after a minute).
    if (const char* ready = std::getenv("BROWSEAGENT_CHECK_HOLD")) {
        std::ofstream{std::filesystem::path(ready)};
        return AppearsWithinAMinute(std::string(ready) + ".release") ? 0 : 3;
    }
    const char* gate = std::getenv("BROWSEAGENT_CHECK_GATE");
    if (gate == nullptr || !AppearsWithinAMinute(gate)) return 3;
    win::HANDLE pipe = ConnectWithinAMinute();
    if (pipe == win::INVALID_HANDLE_VALUE) return 1;
    return WriteAndClose(pipe, AgentBytes) ? 0 : 1;
}

int main(int argc, char** argv) {
    try {
        if (argc == 1) return AgentRole();
        if (argc == 3 && std::strcmp(argv[1], "intrude") == 0) return Intrude(argv[2]);
        if (argc == 3 && std::strcmp(argv[1], "hold-event") == 0) return HoldEvent(argv[2]);
        if (argc == 2 && std::strcmp(argv[1], "no-pipe") == 0) return NoPipe() ? 0 : 1;
        if (argc == 2 && std::strcmp(argv[1], "second-instance") == 0) return SecondInstance() ? 0 : 1;
        if (argc == 2 && std::strcmp(argv[1], "com-server") == 0) return ComServer() ? 0 : 1;
        if (argc == 2 && std::strcmp(argv[1], "elevated") == 0) return Elevated() ? 0 : 1;
        if (argc == 2 && std::strcmp(argv[1], "lister") == 0) return Lister() ? 0 : 1;
        std::fprintf(stderr,
                     "usage: wine_checks no-pipe | second-instance | com-server | elevated | lister | intrude GATE | "
                     "hold-event READY\n");
    } catch (const std::exception& failure) {
        std::printf("FAILED: %s\n", failure.what());
    }
    return 2;
}
