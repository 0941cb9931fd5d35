// A fixture for tests of system message texts: no armed fault and the system's own texts, before and
// after every test.
#pragma once

#include <gtest/gtest.h>

#include "platform/posix/SystemMessages.h"
#include "seams/FaultSite.h"

class MessageSeamsFixture : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

private:
    static void Reset() {
        seams::ResetFaults();
        win::posix::ResetSystemMessagesForTesting();
    }
};
