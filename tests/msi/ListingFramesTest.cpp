// The lister's frames: what it writes reads back as it was, and bytes that are not whole frames are
// refused with a reason, never taken in part.
#include <gtest/gtest.h>

#include <string>

#include "msi/ListingFrames.h"

namespace {

using browse::picker::FrameText;
using browse::picker::ListingFrame;
using browse::picker::ParseFrames;
using browse::picker::PickerKind;

TEST(ListingFramesTest, ReadBackAsWritten) {
    const std::string stream("1\0\x02\0", 4);  // stream bytes may hold line ends and NULs
    const ListingFrame written[] = {{PickerKind::Sites, true, stream + "\n" + stream},
                                    {PickerKind::AppPools, false, "BrowseAgent exited with code 3"},
                                    {PickerKind::AppPools, true, ""}};
    std::string bytes;
    for (const ListingFrame& frame : written) bytes += FrameText(frame);
    const auto frames = ParseFrames(bytes);
    ASSERT_EQ(frames.size(), 3u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].kind, written[i].kind);
        EXPECT_EQ(frames[i].listed, written[i].listed);
        EXPECT_EQ(frames[i].bytes, written[i].bytes);
    }
    EXPECT_TRUE(ParseFrames("").empty());
}

TEST(ListingFramesTest, RefuseWhatIsNotWholeFrames) {
    const struct {
        const char* bytes;
        const char* reason;
    } cases[] = {
        {"sites ok 4\nab", "a frame is cut off"},
        {"sites ok", "a frame's header is cut off"},
        {"webs ok 0\n", "\"webs\" is no list: sites or pools"},
        {"sites maybe 0\n", "the status \"maybe\""},
        {"sites ok -1\n", "the length \"-1\""},
        {"sites ok 1x\nab", "the length \"1x\""},
        {"sites ok \n", "the length \"\""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.bytes);
        try {
            ParseFrames(test.bytes);
            ADD_FAILURE() << "taken";
        } catch (const std::runtime_error& refused) {
            EXPECT_EQ(std::string(refused.what()),
                      std::string("BrowseIisLister wrote what is not a listing: ") + test.reason);
        }
    }
}

}  // namespace
