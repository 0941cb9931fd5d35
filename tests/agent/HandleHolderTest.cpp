// The holder closes what it holds exactly once; a named event shows whether its handle is still open.
#include <gtest/gtest.h>

#include "agent/HandleHolder.h"
#include "platform/Kernel32.h"
#include "support/TempMachine.h"

namespace browse {
namespace {

class HandleHolderTest : public ::testing::Test {
protected:
    // A new handle to the event `name`.
    static win::HANDLE Open(const char16_t* name) { return win::CreateEventW(nullptr, win::FALSE, win::FALSE, name); }
    // Whether some handle to `name` is still open.
    static bool Exists(const char16_t* name) {
        HandleHolder probe;
        probe.Attach(Open(name));
        return win::GetLastError() == win::ERROR_ALREADY_EXISTS;
    }

    testsupport::TempMachine machine;
    testsupport::ScopedMachineVariable machineVariable{machine.Dir()};
};

TEST_F(HandleHolderTest, DestructionClosesTheHandle) {
    {
        HandleHolder holder;
        holder.Attach(Open(u"a"));
        EXPECT_TRUE(Exists(u"a"));
    }
    EXPECT_FALSE(Exists(u"a"));
}

TEST_F(HandleHolderTest, AttachingAnotherHandleClosesTheOldOne) {
    HandleHolder holder;
    holder.Attach(Open(u"a"));
    holder.Attach(Open(u"b"));
    EXPECT_FALSE(Exists(u"a"));
    EXPECT_TRUE(Exists(u"b"));
    holder.Attach(nullptr);
    EXPECT_FALSE(Exists(u"b"));
}

TEST_F(HandleHolderTest, AttachingTheHeldHandleKeepsItOpen) {
    HandleHolder holder;
    holder.Attach(Open(u"a"));
    holder.Attach(holder.Get());
    EXPECT_TRUE(Exists(u"a"));
    EXPECT_NE(holder.Get(), nullptr);
}

TEST_F(HandleHolderTest, CloseEmptiesTheHolderAndMayBeRepeated) {
    HandleHolder holder;
    holder.Attach(Open(u"a"));
    holder.Close();
    EXPECT_EQ(holder.Get(), nullptr);
    EXPECT_FALSE(Exists(u"a"));
    holder.Close();
    EXPECT_EQ(holder.Get(), nullptr);
}

}  // namespace
}  // namespace browse
