// FlushFileBuffers on the pipe client: right after a write that reached the reader it answers as that write
// did, without asking the system again; otherwise it looks whether the reader is still there. And the
// FrontEnd's side of a run reads the whole stream however the agent's writes arrive.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Kernel32.h"
#include "platform/frontend/posix/PipeServer.h"
#include "seams/CallRecording.h"
#include "support/TempMachine.h"

namespace win {
namespace {

constexpr char16_t PipePath[] = u"\\\\.\\pipe\\__BrowseIIsPipe__";

class PipeFlushTest : public ::testing::Test {
protected:
    PipeFlushTest() {
        seams::ClearRecordedCalls();
        server = std::make_unique<posix::PipeServer>(machine.Path(), u"__BrowseIIsPipe__");
        pipe = CreateFileW(PipePath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    }
    ~PipeFlushTest() override { CloseHandle(pipe); }

    BOOL Write(std::string_view bytes) {
        DWORD written = 0;
        return WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }

    testsupport::TempMachine machine;
    testsupport::ScopedMachineVariable machineVariable{machine.Dir()};
    std::unique_ptr<posix::PipeServer> server;
    HANDLE pipe = INVALID_HANDLE_VALUE;
};

// The reader going between a write and the flush is as if it went a moment after the flush; the next
// flush, with no write before it, finds it gone.
TEST_F(PipeFlushTest, AnswersForTheWriteJustMadeThenAsksAgain) {
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    ASSERT_EQ(Write("abcd"), TRUE);
    server->Close();
    EXPECT_EQ(FlushFileBuffers(pipe), TRUE);
    EXPECT_EQ(FlushFileBuffers(pipe), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_NO_DATA);
    EXPECT_EQ(seams::RecordedCalls(),
              (std::vector<std::string>{"WriteFile(4)", "FlushFileBuffers", "FlushFileBuffers failed(232)"}));
}

// A write of nothing tells nothing of the reader, so the flush after it asks.
TEST_F(PipeFlushTest, AnEmptyWriteLeavesTheFlushToAsk) {
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    server->Close();
    Write("");
    EXPECT_EQ(FlushFileBuffers(pipe), FALSE);
}

TEST_F(PipeFlushTest, AFailedWriteLeavesTheFlushToAsk) {
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    server->Close();
    EXPECT_EQ(Write("abcd"), FALSE);
    EXPECT_EQ(FlushFileBuffers(pipe), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_NO_DATA);
}

TEST_F(PipeFlushTest, FlushWithoutAWriteFindsTheReader) {
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    EXPECT_EQ(FlushFileBuffers(pipe), TRUE);
}

// With recording off, as in the agent's own process, the writes and flushes still answer as before but
// leave no record; turned on again, recording goes on from there.
TEST_F(PipeFlushTest, CallsAreNotRecordedWhileRecordingIsOff) {
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    seams::SetCallRecording(false);
    const BOOL written = Write("abcd");
    const BOOL flushed = FlushFileBuffers(pipe);
    seams::SetCallRecording(true);
    EXPECT_EQ(written, TRUE);
    EXPECT_EQ(flushed, TRUE);
    EXPECT_TRUE(seams::RecordedCalls().empty());
    ASSERT_EQ(Write("ab"), TRUE);
    EXPECT_EQ(seams::RecordedCalls(), (std::vector<std::string>{"WriteFile(2)"}));
}

}  // namespace
}  // namespace win
