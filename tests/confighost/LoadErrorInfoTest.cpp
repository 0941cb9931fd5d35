// A section that cannot be opened because of the file leaves error information for the caller, shaped as
// the IIS configuration system's: the file, the line where the reader stopped (where there is one place),
// and what is wrong, with the system's reason or the reader's. A FrontEnd shows it to say why nothing is
// listed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HostTestSupport.h"
#include "platform/Utf.h"

namespace hosttest {
namespace {

struct FailedLoad {
    const char* name;
    std::string bytes;              // the file's bytes
    const char* expectedAfterFile;  // the description after "Filename: <file>\r\n"
};

void PrintTo(const FailedLoad& load, std::ostream* out) {
    *out << load.name;
}

class LoadErrorInfoTest : public HostTest, public ::testing::WithParamInterface<FailedLoad> {};

TEST_P(LoadErrorInfoTest, DescribesTheFileThePlaceAndTheReason) {
    TempConfig config(GetParam().bytes);
    Manager manager = OpenManager(config.Path());
    Element element;
    EXPECT_EQ(GetSection(manager, SitesSection, RootPath, element), win::HRESULT_INVALID_DATA);
    EXPECT_EQ(TakeErrorDescription(),
              u"Filename: " + config.Path().u16string() + u"\r\n" + win::Utf8ToUtf16(GetParam().expectedAfterFile));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LoadErrorInfoTest,
    ::testing::Values(
        FailedLoad{
            "MismatchedTag", "<configuration>\n<system.applicationHost>\n  <sites></site>\n",
            "Line number: 3\r\nError: Configuration file is not well-formed XML: mismatched tag (column 12)\r\n\r\n"},
        FailedLoad{
            "Version20", "<?xml version=\"2.0\"?>\n<configuration/>\n",
            "Line number: 1\r\nError: Configuration file is not well-formed XML: the XML declaration's version is "
            "not 1.x (column 1)\r\n\r\n"},
        FailedLoad{"Utf16WithoutAMark", std::string("<\0c\0", 4),
                   "Error: Configuration file is not well-formed XML: not in an encoding the host reads (UTF-8, UTF-16 "
                   "with a byte-order mark, ISO-8859-1 or US-ASCII)\r\n\r\n"}),
    [](const ::testing::TestParamInfo<FailedLoad>& info) { return std::string(info.param.name); });

TEST_F(LoadErrorInfoTest, AFileThatIsNotThereSaysSo) {
    TempConfig config("<configuration/>");
    for (const std::filesystem::path& path : {config.Folder() / "missing.config", config.Folder()}) {
        SCOPED_TRACE(path.string());
        Manager manager = OpenManager(path);
        Element element;
        EXPECT_EQ(GetSection(manager, PoolsSection, RootPath, element), win::HRESULT_FILE_NOT_FOUND);
        const std::u16string reason = path == config.Folder() ? u"Is a directory" : u"No such file or directory";
        EXPECT_EQ(TakeErrorDescription(), u"Filename: " + path.u16string() +
                                              u"\r\nError: Cannot read configuration file: " + reason + u"\r\n\r\n");
    }
}

TEST_F(LoadErrorInfoTest, ASectionThatOpensLeavesNone) {
    TempConfig config("<configuration/>");
    Manager manager = OpenManager(config.Path());
    Element element;
    ASSERT_EQ(GetSection(manager, SitesSection, RootPath, element), win::S_OK);
    EXPECT_EQ(TakeErrorDescription(), std::nullopt);
}

}  // namespace
}  // namespace hosttest
