// The registry key holder: opened for reading and writing, closed exactly once on every way out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "TestMachine.h"
#include "iis/RegistryKey.h"
#include "seams/CallRecording.h"

namespace iistest {
namespace {

class RegistryKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        machine_.WriteRegistry(IisRegistry(10, 0));
        seams::ClearRecordedCalls();
    }

    static long Closes() {
        const auto calls = seams::RecordedCalls();
        return std::count(calls.begin(), calls.end(), "RegCloseKey");
    }

    TestMachine machine_;
};

TEST_F(RegistryKeyTest, ExistingKeyIsOpenedForReadAndWriteAndClosedOnce) {
    UseMachine use(machine_.Dir());
    {
        browse::RegistryKey key(u"SOFTWARE\\Microsoft\\InetStp");
        EXPECT_NE(key.Handle(), nullptr);
        EXPECT_EQ(Closes(), 0);
    }
    EXPECT_EQ(Closes(), 1);
    EXPECT_THAT(seams::RecordedCalls(), ::testing::Contains("RegOpenKeyExW(SOFTWARE\\Microsoft\\InetStp,0x2001f)"));
}

TEST_F(RegistryKeyTest, ClosingBeforeDestructionClosesOnce) {
    UseMachine use(machine_.Dir());
    {
        browse::RegistryKey key(u"SOFTWARE\\Microsoft\\InetStp");
        key.Close();
        EXPECT_EQ(key.Handle(), nullptr);
        key.Close();
    }
    EXPECT_EQ(Closes(), 1);
}

TEST_F(RegistryKeyTest, PathIsPassedOnUnchangedTrailingBackslashIncluded) {
    UseMachine use(machine_.Dir());
    browse::RegistryKey key(u"SOFTWARE\\Microsoft\\InetStp\\");
    EXPECT_NE(key.Handle(), nullptr);
    EXPECT_THAT(seams::RecordedCalls(), ::testing::Contains("RegOpenKeyExW(SOFTWARE\\Microsoft\\InetStp\\,0x2001f)"));
}

TEST_F(RegistryKeyTest, KeyThatCannotBeOpenedLeavesANullHandleAndClosesNothing) {
    UseMachine use(machine_.Dir());
    {
        browse::RegistryKey missing(u"SOFTWARE\\Microsoft\\NoSuchKey");
        EXPECT_EQ(missing.Handle(), nullptr);
    }
    machine_.MakeRegistryReadOnly();
    {
        browse::RegistryKey readOnly(u"SOFTWARE\\Microsoft\\InetStp");
        EXPECT_EQ(readOnly.Handle(), nullptr);
    }
    EXPECT_EQ(Closes(), 0);
}

}  // namespace
}  // namespace iistest
