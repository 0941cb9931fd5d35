#include <gtest/gtest.h>

#include <optional>

#include "iis/MetabasePath.h"
#include "platform/Utf.h"

namespace iistest {
namespace {

struct PathCase {
    std::int32_t siteId;
    std::optional<std::u16string> applicationPath;
    std::optional<std::u16string> itemPath;
    const char* path;
};

void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.path;
}

class MetabasePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(MetabasePathTest, PiecesAreGluedOnUnchangedExceptARoot) {
    const PathCase& c = GetParam();
    const auto path = browse::MakeMetabasePath(c.siteId, c.applicationPath ? &*c.applicationPath : nullptr,
                                               c.itemPath ? &*c.itemPath : nullptr);
    EXPECT_EQ(win::Utf16ToUtf8(path), c.path);
}

INSTANTIATE_TEST_SUITE_P(Paths, MetabasePathTest,
                         ::testing::Values(PathCase{1, std::nullopt, std::nullopt, "IIS://LocalHost/W3SVC/1/ROOT"},
                                           PathCase{2, std::nullopt, u"/app", "IIS://LocalHost/W3SVC/2/ROOT/app"},
                                           PathCase{2, u"/app", u"/img", "IIS://LocalHost/W3SVC/2/ROOT/app/img"},
                                           PathCase{2, u"/", u"/img", "IIS://LocalHost/W3SVC/2/ROOT/img"},
                                           PathCase{2, u"/app/", u"/img", "IIS://LocalHost/W3SVC/2/ROOT/app//img"},
                                           PathCase{3, std::nullopt, u"app", "IIS://LocalHost/W3SVC/3/ROOTapp"},
                                           PathCase{3, u"", u"", "IIS://LocalHost/W3SVC/3/ROOT"},
                                           PathCase{3, u"/", u"/", "IIS://LocalHost/W3SVC/3/ROOT"},
                                           PathCase{3, u"//", std::nullopt, "IIS://LocalHost/W3SVC/3/ROOT//"},
                                           PathCase{-1, std::nullopt, std::nullopt, "IIS://LocalHost/W3SVC/-1/ROOT"},
                                           PathCase{INT32_MIN, std::nullopt, std::nullopt,
                                                    "IIS://LocalHost/W3SVC/-2147483648/ROOT"},
                                           PathCase{0, u"/a$b", u"/ü &\"", "IIS://LocalHost/W3SVC/0/ROOT/a$b/ü &\""}));

}  // namespace
}  // namespace iistest
