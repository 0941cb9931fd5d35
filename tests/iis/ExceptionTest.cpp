// The error report: where it was built and the COM error text, handed back unchanged.
#include <gtest/gtest.h>

#include <filesystem>

#include "errors/Exception.h"
#include "errors/FormatComError.h"
#include "support/Paths.h"

namespace iistest {
namespace {

TEST(ExceptionTest, ReportFromAnHresultCarriesLineAndTextUnchanged) {
    const browse::Exception report(318, win::MakeHresult(0x80070002u));
    EXPECT_EQ(report.line, 318);
    EXPECT_EQ(report.message, browse::FormatComError(win::MakeHresult(0x80070002u)));
    EXPECT_EQ(report.Text(), report.message);
    EXPECT_EQ(report.Text().substr(0, 25), u" COM Error [0x80070002]: ");
}

TEST(ExceptionTest, ReportFromAComErrorCarriesLineAndTextUnchanged) {
    const win::_com_error error(win::E_POINTER);
    const browse::Exception report(333, error);
    EXPECT_EQ(report.line, 333);
    EXPECT_EQ(report.Text(), browse::FormatComError(error));
    EXPECT_EQ(report.Text().substr(0, 25), u" COM Error [0x80004003]: ");
}

// Reports are built only by the browse runs, so they name the browser module, as a path of this project.
TEST(ExceptionTest, ReportNamesTheBrowserModule) {
    const browse::Exception report(318, win::E_FAIL);
    EXPECT_EQ(report.file, u"src/iis/IIsBrowser.cpp");
    const std::filesystem::path projectRoot = std::filesystem::path(testpaths::TestData()).parent_path().parent_path();
    EXPECT_TRUE(std::filesystem::exists(projectRoot / std::string(report.file.begin(), report.file.end())));
}

}  // namespace
}  // namespace iistest
