// The client end of the FrontEnd's pipe on the simulated machine.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/Kernel32.h"
#include "platform/frontend/AgentLauncher.h"
#include "platform/frontend/posix/PipeServer.h"
#include "seams/CallRecording.h"
#include "support/TempMachine.h"

namespace win {
namespace {

constexpr char16_t PipePath[] = u"\\\\.\\pipe\\__BrowseIIsPipe__";

HANDLE OpenClient(LPCWSTR path = PipePath, DWORD access = GENERIC_WRITE, DWORD disposition = OPEN_EXISTING) {
    return CreateFileW(path, access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

BOOL Write(HANDLE pipe, std::string_view bytes, DWORD* written = nullptr) {
    DWORD ignored = 0;
    return WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), written ? written : &ignored, nullptr);
}

class KernelPipeTest : public ::testing::Test {
protected:
    KernelPipeTest() { seams::ClearRecordedCalls(); }

    posix::PipeServer& Serve() {
        server = std::make_unique<posix::PipeServer>(machine.Path(), u"__BrowseIIsPipe__");
        return *server;
    }

    testsupport::TempMachine machine;
    testsupport::ScopedMachineVariable machineVariable{machine.Dir()};
    std::unique_ptr<posix::PipeServer> server;
};

TEST_F(KernelPipeTest, ClientWritesReachTheReaderWhichSeesTheEndOnClose) {
    Serve();
    const HANDLE pipe = OpenClient();
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_EQ(Write(pipe, std::string_view("ab\0c", 4), &written), TRUE);
    EXPECT_EQ(written, 4u);
    EXPECT_EQ(FlushFileBuffers(pipe), TRUE);
    EXPECT_EQ(CloseHandle(pipe), TRUE);
    EXPECT_EQ(server->ReadToEnd(), std::string("ab\0c", 4));
    EXPECT_TRUE(server->Ended());
    EXPECT_EQ(seams::RecordedCalls(), (std::vector<std::string>{"WriteFile(4)", "FlushFileBuffers"}));
}

struct OpenFailure {
    const char* name;
    bool serve;
    const char16_t* path;
    DWORD access;
    DWORD disposition;
    DWORD error;
};

void PrintTo(const OpenFailure& c, std::ostream* out) {
    *out << c.name;
}

const OpenFailure OpenFailures[] = {
    {"NoServer", false, PipePath, GENERIC_WRITE, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
    {"OtherPipeName", true, u"\\\\.\\pipe\\Other", GENERIC_WRITE, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
    {"NotAPipe", true, u"C:\\Windows\\win.ini", GENERIC_WRITE, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
    {"NameLeavingThePipesFolder", true, u"\\\\.\\pipe\\..", GENERIC_WRITE, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
    {"ReadAccess", true, PipePath, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, ERROR_ACCESS_DENIED},
    {"CreateDisposition", true, PipePath, GENERIC_WRITE, 2, ERROR_INVALID_PARAMETER},
};

class PipeOpenFailureTest : public KernelPipeTest, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(PipeOpenFailureTest, FailsAtOnceWithTheWindowsCode) {
    if (GetParam().serve) Serve();
    EXPECT_EQ(OpenClient(GetParam().path, GetParam().access, GetParam().disposition), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Pipes, PipeOpenFailureTest, ::testing::ValuesIn(OpenFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KernelPipeTest, ServerThatWentAwayServesNoMore) {
    Serve().Close();
    EXPECT_EQ(OpenClient(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(KernelPipeNoMachineTest, NoMachineNoPipe) {
    testsupport::ScopedMachineVariable noMachine(std::nullopt);
    EXPECT_EQ(OpenClient(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(KernelPipeTest, TheOneInstanceIsBusyWhileAClientHoldsIt) {
    Serve();
    const HANDLE first = OpenClient();
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    EXPECT_EQ(OpenClient(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PIPE_BUSY);
    CloseHandle(first);
}

// As a Windows pipe of one instance: the client that connected has it until the server disconnects it,
// also once it has closed its end; then the next client may connect.
TEST_F(KernelPipeTest, TheInstanceIsTheFirstClientsUntilTheServerDisconnectsIt) {
    Serve();
    const HANDLE first = OpenClient();
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Write(first, "first"), TRUE);
    CloseHandle(first);
    EXPECT_EQ(OpenClient(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PIPE_BUSY);
    EXPECT_EQ(server->ReadToEnd(), "first");
    const auto client = server->ConnectedClient();
    ASSERT_TRUE(client.has_value());
    EXPECT_EQ(static_cast<DWORD>(client->processId), GetCurrentProcessId());
    server->Disconnect();
    EXPECT_FALSE(server->Ended());
    const HANDLE second = OpenClient();
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Write(second, "second"), TRUE);
    CloseHandle(second);
    EXPECT_EQ(server->ReadToEnd(), "second");
}

TEST_F(KernelPipeTest, WriteAfterTheReaderHasGoneFailsWithoutASignal) {
    Serve();
    const HANDLE pipe = OpenClient();
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    server->Close();
    DWORD written = 99;
    EXPECT_EQ(Write(pipe, "abcd", &written), FALSE);  // this process is still here: no signal ended it
    EXPECT_EQ(GetLastError(), ERROR_NO_DATA);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(FlushFileBuffers(pipe), FALSE);
    EXPECT_EQ(seams::RecordedCalls(),
              (std::vector<std::string>{"WriteFile(4) failed(232)", "FlushFileBuffers failed(232)"}));
    CloseHandle(pipe);
}

TEST_F(KernelPipeTest, WriteLargerThanThePipeBufferArrivesWhole) {
    Serve();
    const HANDLE pipe = OpenClient();
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    std::string bytes(1 << 20, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    std::string received;
    std::thread reader([&] { received = server->ReadToEnd(); });
    DWORD written = 0;
    EXPECT_EQ(Write(pipe, bytes, &written), TRUE);
    EXPECT_EQ(written, bytes.size());
    CloseHandle(pipe);
    reader.join();
    EXPECT_EQ(received, bytes);
}

TEST_F(KernelPipeTest, HandlesThatAreNotPipesAreRefused) {
    const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    for (HANDLE handle : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE, event}) {
        EXPECT_EQ(Write(handle, "x"), FALSE);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_EQ(FlushFileBuffers(handle), FALSE);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
    CloseHandle(event);
}

TEST(KernelPipeLongPathTest, MachineFolderWithALongPath) {
    testsupport::TempMachine machine(400);  // far beyond what a socket address can name
    testsupport::ScopedMachineVariable onMachine(machine.Dir());
    posix::PipeServer server(machine.Path(), u"__BrowseIIsPipe__");
    const HANDLE pipe = OpenClient();
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Write(pipe, "xy"), TRUE);
    CloseHandle(pipe);
    EXPECT_EQ(server.ReadToEnd(), "xy");
}

}  // namespace

namespace {

unsigned ModeOf(const std::filesystem::path& path) {
    return static_cast<unsigned>(std::filesystem::status(path).permissions()) & 0777u;
}

}  // namespace

// Nobody but the user may put a writer on the pipe: its folder is private (others may only pass through it,
// to see whether its lock is held), also when an older FrontEnd left it open to others.
TEST(PipeServerTest, ThePipesFolderIsTheUsersAlone) {
    testsupport::TempMachine machine;
    std::filesystem::create_directory(machine.Path() / "pipes");
    std::filesystem::permissions(machine.Path() / "pipes", std::filesystem::perms::all);
    posix::PipeServer server(machine.Path(), u"__BrowseIIsPipe__");
    EXPECT_EQ(ModeOf(machine.Path() / "pipes"), 0711u);
    EXPECT_EQ(ModeOf(server.Path()), 0600u);
}

TEST(PipeServerTest, AMachineThatDoesNotExistIsNotMade) {
    testsupport::TempMachine scratch;
    const auto missing = scratch.Path() / "missing";
    EXPECT_THROW(posix::PipeServer(missing, u"__BrowseIIsPipe__"), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// The second server of a machine waits for the first to go, as long as it is allowed to, then says the
// machine is busy; once the first has gone, it serves.
TEST(PipeServerTest, ServersOfOneMachineTakeTurns) {
    testsupport::TempMachine machine;
    auto first = std::make_unique<posix::PipeServer>(machine.Path(), u"__BrowseIIsPipe__");
    try {
        posix::PipeServer second(machine.Path(), u"__BrowseIIsPipe__", std::chrono::milliseconds(50));
        FAIL() << "two servers served one machine";
    } catch (const launcher::MachineBusy& busy) {
        EXPECT_EQ(std::string(busy.what()).rfind("machine busy", 0), 0u) << busy.what();
    }
    std::thread leave([&first] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        first.reset();
    });
    posix::PipeServer second(machine.Path(), u"__BrowseIIsPipe__", std::chrono::seconds(20));
    leave.join();
    EXPECT_TRUE(second.IsOpen());
}

TEST(PipeServerTest, AServerWaitingForTheMachineStopsWhenAsked) {
    testsupport::TempMachine machine;
    posix::PipeServer first(machine.Path(), u"__BrowseIIsPipe__");
    EXPECT_THROW(posix::PipeServer(machine.Path(), u"__BrowseIIsPipe__", std::chrono::seconds(20), [] { return true; }),
                 launcher::RunStopped);
}

}  // namespace win
