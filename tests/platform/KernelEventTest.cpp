// Named events on the simulated machine: the first creator makes the event, later ones find it, and it
// lasts as long as any handle to it, in this process or another.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "platform/Kernel32.h"
#include "support/TempMachine.h"

namespace win {
namespace {

struct Created {
    HANDLE handle;
    DWORD lastError;
};

Created Create(LPCWSTR name) {
    HANDLE handle = CreateEventW(nullptr, FALSE, FALSE, name);
    return {handle, GetLastError()};
}

class KernelEventTest : public ::testing::Test {
protected:
    testsupport::TempMachine machine;
    testsupport::ScopedMachineVariable machineVariable{machine.Dir()};
};

TEST_F(KernelEventTest, SecondCreatorGetsAHandleAndAlreadyExists) {
    const Created first = Create(u"__BrowseIIsPipe__");
    const Created second = Create(u"__BrowseIIsPipe__");
    const Created other = Create(u"Other");
    ASSERT_NE(first.handle, nullptr);
    ASSERT_NE(second.handle, nullptr);
    EXPECT_NE(first.handle, second.handle);
    EXPECT_EQ(first.lastError, ERROR_SUCCESS);
    EXPECT_EQ(second.lastError, ERROR_ALREADY_EXISTS);
    EXPECT_EQ(other.lastError, ERROR_SUCCESS);
    EXPECT_TRUE(std::filesystem::exists(machine.Path() / "objects" / "__BrowseIIsPipe__"));
    for (HANDLE handle : {first.handle, second.handle, other.handle}) EXPECT_EQ(CloseHandle(handle), TRUE);
}

TEST_F(KernelEventTest, EventLastsUntilItsLastHandleCloses) {
    const Created first = Create(u"e");
    const Created second = Create(u"e");
    CloseHandle(first.handle);
    const Created third = Create(u"e");
    EXPECT_EQ(third.lastError, ERROR_ALREADY_EXISTS);
    CloseHandle(second.handle);
    CloseHandle(third.handle);
    const Created fresh = Create(u"e");
    EXPECT_EQ(fresh.lastError, ERROR_SUCCESS);
    CloseHandle(fresh.handle);
}

TEST_F(KernelEventTest, AnotherProcessFindsTheEvent) {
    const Created held = Create(u"e");
    EXPECT_EXIT(
        {
            const Created found = Create(u"e");
            CloseHandle(found.handle);
            std::exit(found.lastError == ERROR_ALREADY_EXISTS ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    CloseHandle(held.handle);
}

TEST_F(KernelEventTest, ProcessThatDiesReleasesItsEvent) {
    EXPECT_EXIT(
        {
            if (Create(u"e").lastError != ERROR_SUCCESS) std::exit(1);
            std::abort();  // dies holding the event, closing nothing
        },
        ::testing::KilledBySignal(SIGABRT), "");
    const Created after = Create(u"e");
    EXPECT_EQ(after.lastError, ERROR_SUCCESS);
    CloseHandle(after.handle);
}

TEST_F(KernelEventTest, UnnamedEventsAreAlwaysNew) {
    const Created first = Create(nullptr);
    const Created second = Create(nullptr);
    EXPECT_EQ(second.lastError, ERROR_SUCCESS);
    EXPECT_EQ(CloseHandle(first.handle), TRUE);
    EXPECT_EQ(CloseHandle(second.handle), TRUE);
}

TEST(KernelEventNoMachineTest, FailsWithNullWithoutAMachine) {
    testsupport::ScopedMachineVariable noMachine(std::nullopt);
    EXPECT_EQ(CreateEventW(nullptr, FALSE, FALSE, u"e"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(KernelEventTest, NamesThatWouldLeaveTheObjectsFolderAreRefused) {
    for (const char16_t* name : {u"", u"..", u"a/b", u"Global\\x"}) {
        EXPECT_EQ(CreateEventW(nullptr, FALSE, FALSE, name), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    }
}

TEST(KernelHandleTest, ClosingWhatIsNoHandleFails) {
    for (HANDLE handle : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
        EXPECT_EQ(CloseHandle(handle), FALSE);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
}

}  // namespace
}  // namespace win
