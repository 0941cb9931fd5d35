// `cmake --install` lays the programs and the demo machine out as the frontend expects: installed anywhere,
// the frontend starts the agent beside it and lists the demo machine in share/ beside bin/.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>

#include "frontend/FrontendProcess.h"

namespace frontendtest {
namespace {

namespace fs = std::filesystem;

class FrontendInstall : public testing::Test {
protected:
    void SetUp() override {
        const Finished install =
            RunScript(R"("$CMAKE" --install "$BUILD" --prefix "$PREFIX")", {{"CMAKE", BROWSEAGENT_CMAKE_COMMAND},
                                                                            {"BUILD", BROWSEAGENT_BUILD_DIR},
                                                                            {"PREFIX", prefix.Path().string()}});
        ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    }

    Finished Installed(const std::string& arguments) const {
        return RunScript("\"$PREFIX/bin/frontend\" " + arguments, {{"PREFIX", prefix.Path().string()}});
    }

    std::set<std::string> InstalledFiles(const fs::path& under) const {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(prefix.Path() / under))
            if (!entry.is_directory()) files.insert(fs::relative(entry.path(), prefix.Path()).string());
        return files;
    }

    TempFolder prefix;
};

TEST_F(FrontendInstall, PutsTheProgramsInBinAndTheDemoMachineInShare) {
    EXPECT_EQ(InstalledFiles("bin"), (std::set<std::string>{"bin/BrowseAgent", "bin/frontend"}));
    // The machine alone: no pipe or object a listing left in the source tree's copy.
    EXPECT_EQ(InstalledFiles("share/browseagent"),
              (std::set<std::string>{
                  "share/browseagent/machines/demo/HKLM.reg",
                  "share/browseagent/machines/demo/drive_c/Windows/System32/inetsrv/config/applicationHost.config"}));
    for (const char* document : {"README.md", "LICENSE", "docs/stream-format.md"})
        EXPECT_TRUE(fs::is_regular_file(prefix.Path() / "share/doc/BrowseAgent" / document)) << document;
}

TEST_F(FrontendInstall, TheInstalledFrontendListsTheInstalledDemoMachine) {
    const Finished sites = Installed("--format json");
    ASSERT_EQ(sites.exitCode, 0) << sites.err;
    EXPECT_EQ(nlohmann::json::parse(sites.out)["records"].size(), 12u);
    EXPECT_TRUE(fs::exists(prefix.Path() / "share/browseagent/machines/demo/pipes"))
        << "the installed demo machine was not the one listed";
    const Finished pools = Installed("--apppools --format json");
    ASSERT_EQ(pools.exitCode, 0) << pools.err;
    EXPECT_EQ(nlohmann::json::parse(pools.out)["records"].size(), 8u);
}

}  // namespace
}  // namespace frontendtest
