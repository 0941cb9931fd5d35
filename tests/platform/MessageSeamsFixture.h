// A fixture for tests of system message texts: no armed fault and the system's own texts, before and
// after every test.
#pragma once

#include <gtest/gtest.h>

#include "platform/TestSeams.h"
#include "platform/posix/SystemMessages.h"

class MessageSeamsFixture : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

private:
    static void Reset() {
        win::seams::ResetFaults();
        win::posix::ResetSystemMessagesForTesting();
    }
};
