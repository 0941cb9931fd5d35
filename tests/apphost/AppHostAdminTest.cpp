#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "ConfigHostFixture.h"
#include "apphost/AppHostAdmin.h"
#include "apphost/MessageTrail.h"
#include "confighost/ConfigHost.h"
#include "confighost/HostFaults.h"
#include "errors/FormatComError.h"
#include "platform/Ole32.h"
#include "platform/posix/Faults.h"
#include "seams/FaultSite.h"

namespace apphosttest {
namespace {

using apphosttest::PrintTo;
using browse::AppHostAdmin;
using browse::MakeConfigPath;
using browse::MessageTrail;
using seams::ArmFault;
using seams::FaultMode;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr char16_t CreateFailed[] = u"[ERR] IIS A.H.A. Admin Manager could be initialized.";
constexpr char16_t NotInstantiated[] = u"[ERR] IAppHostManager not instantiated!";

// ---------------------------------------------------------------------------------------------------
// MakeConfigPath

struct ConfigPathCase {
    const char16_t* entryPath;
    const char16_t* fullPath;
};

class MakeConfigPathTest : public testing::TestWithParam<ConfigPathCase> {};

TEST_P(MakeConfigPathTest, JoinsTheEntryPathToTheRoot) {
    EXPECT_EQ(MakeConfigPath(GetParam().entryPath), GetParam().fullPath);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, MakeConfigPathTest,
    testing::Values(ConfigPathCase{u"MACHINE/WEBROOT/APPHOST", u"MACHINE/WEBROOT/APPHOST"},
                    ConfigPathCase{u"Site1", u"MACHINE/WEBROOT/APPHOST/Site1"},
                    ConfigPathCase{u"/Site1", u"MACHINE/WEBROOT/APPHOST/Site1"},
                    ConfigPathCase{u"", u"MACHINE/WEBROOT/APPHOST/"}, ConfigPathCase{u"/", u"MACHINE/WEBROOT/APPHOST/"},
                    ConfigPathCase{u"//x", u"MACHINE/WEBROOT/APPHOST//x"},
                    // Only the exact root is taken as the root: no case folding, no prefix test.
                    ConfigPathCase{u"machine/webroot/apphost", u"MACHINE/WEBROOT/APPHOST/machine/webroot/apphost"},
                    ConfigPathCase{u"MACHINE/WEBROOT/APPHOST/Site1",
                                   u"MACHINE/WEBROOT/APPHOST/MACHINE/WEBROOT/APPHOST/Site1"},
                    ConfigPathCase{u"MACHINE/WEBROOT/APPHOS", u"MACHINE/WEBROOT/APPHOST/MACHINE/WEBROOT/APPHOS"}));

// ---------------------------------------------------------------------------------------------------
// AppHostAdmin on a simulated machine, its manager made through CoCreateInstance.

class AppHostAdminTest : public ConfigHostTest {
protected:
    void SetUp() override {
        ConfigHostTest::SetUp();
        machineVariable_.emplace(Machine().Dir());
        comStarted_ = win::SUCCEEDED(win::CoInitialize(nullptr));
    }
    void TearDown() override {
        if (comStarted_) win::CoUninitialize();
        machineVariable_.reset();
        ConfigHostTest::TearDown();
    }

private:
    std::optional<testsupport::ScopedMachineVariable> machineVariable_;
    bool comStarted_ = false;
};

TEST_F(AppHostAdminTest, OpensASectionAndRecordsNothing) {
    WriteConfig();
    const AppHostAdmin admin;
    ASSERT_NE(admin.Manager(), nullptr);
    for (const WideString section : {SitesSection, PoolsSection}) {
        const ElementRef element = admin.GetSection(section, u"MACHINE/WEBROOT/APPHOST");
        ASSERT_TRUE(element);
        EXPECT_EQ(ElementNameOf(element), section);
    }
    EXPECT_THAT(MessageTrail(), IsEmpty());
}

struct CreationFailureCase {
    const char* what;
    bool armFault;
    FaultMode mode;
    bool stopCom;
};

class AdminCreationFailureTest : public AppHostAdminTest, public testing::WithParamInterface<CreationFailureCase> {};

TEST_P(AdminCreationFailureTest, LeavesAUsableObjectWithoutManager) {
    WriteConfig();
    if (GetParam().stopCom) win::CoUninitialize();
    if (GetParam().armFault) ArmFault(win::posix::faults::CoCreateInstance, 1, GetParam().mode);

    const AppHostAdmin admin;
    EXPECT_EQ(admin.Manager(), nullptr);
    EXPECT_THAT(MessageTrail(), ElementsAre(CreateFailed));
    const auto creations = seams::CallCount(win::posix::faults::CoCreateInstance);

    // Never retried: every lookup answers null with its own message, a copy as well.
    EXPECT_FALSE(admin.GetSection(SitesSection, u"MACHINE/WEBROOT/APPHOST"));
    const AppHostAdmin copy = admin;
    EXPECT_FALSE(copy.GetSection(PoolsSection, u"Site1"));
    EXPECT_THAT(MessageTrail(), ElementsAre(CreateFailed, NotInstantiated));
    EXPECT_EQ(seams::CallCount(win::posix::faults::CoCreateInstance), creations);
    EXPECT_EQ(seams::CallCount(confighost::faults::GetAdminSection), 0u);
    if (GetParam().stopCom) win::CoInitialize(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Causes, AdminCreationFailureTest,
                         testing::Values(CreationFailureCase{"CreationFails", true, FaultMode::Fail, false},
                                         CreationFailureCase{"CreationGivesNothing", true, FaultMode::SucceedEmpty,
                                                             false},
                                         CreationFailureCase{"ComNotStarted", false, FaultMode::Fail, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(AppHostAdminTest, NotInstantiatedIsRecordedAgainAfterAnotherMessage) {
    ArmFault(win::posix::faults::CoCreateInstance);
    const AppHostAdmin admin;
    admin.GetSection(SitesSection, u"MACHINE/WEBROOT/APPHOST");
    browse::AddTrailMessage(u"[INFO] between");
    admin.GetSection(SitesSection, u"MACHINE/WEBROOT/APPHOST");
    EXPECT_THAT(MessageTrail(), ElementsAre(CreateFailed, NotInstantiated, u"[INFO] between", NotInstantiated));
}

TEST_F(AppHostAdminTest, CopiesShareOneManagerReleasedWithTheLast) {
    WriteConfig();
    const long before = confighost::LiveObjectCount();
    std::optional<AppHostAdmin> original(std::in_place);
    ASSERT_NE(original->Manager(), nullptr);
    {
        const AppHostAdmin copy = *original;
        AppHostAdmin assigned;
        assigned = copy;
        EXPECT_EQ(copy.Manager(), original->Manager());
        EXPECT_EQ(assigned.Manager(), original->Manager());
    }
    // The copies are gone; the original's manager still answers.
    EXPECT_TRUE(original->GetSection(SitesSection, u"MACHINE/WEBROOT/APPHOST"));
    original.reset();
    EXPECT_EQ(confighost::LiveObjectCount(), before);
    // The object that `assigned` created itself is the only other manager ever made.
    EXPECT_EQ(seams::CallCount(win::posix::faults::CoCreateInstance), 2u);
}

struct SectionFailureCase {
    const char* what;
    bool writeConfig;
    const char16_t* section;
    const char16_t* entryPath;
    win::HRESULT hr;
    const char16_t* fullPath;
};

class SectionFailureTest : public AppHostAdminTest, public testing::WithParamInterface<SectionFailureCase> {};

TEST_P(SectionFailureTest, NamesTheSectionAndTheFullPath) {
    const SectionFailureCase& c = GetParam();
    if (c.writeConfig) WriteConfig();
    const AppHostAdmin admin;
    EXPECT_FALSE(admin.GetSection(c.section, c.entryPath));
    EXPECT_THAT(MessageTrail(), ElementsAre(browse::FormatComError(c.hr) + u"[ERR] Could not get Admin Section '" +
                                            c.section + u"', with entry path '" + c.fullPath + u"'."));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, SectionFailureTest,
    testing::Values(SectionFailureCase{"UnknownSection", true, u"system.webServer/foo", u"Site1",
                                       win::HRESULT_INVALID_INDEX, u"MACHINE/WEBROOT/APPHOST/Site1"},
                    SectionFailureCase{"NoConfigFile", false, SitesSection, u"MACHINE/WEBROOT/APPHOST",
                                       win::HRESULT_FILE_NOT_FOUND, u"MACHINE/WEBROOT/APPHOST"},
                    SectionFailureCase{"EmptyEntryPath", true, u"system.webServer/foo", u"", win::HRESULT_INVALID_INDEX,
                                       u"MACHINE/WEBROOT/APPHOST/"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(AppHostAdminTest, MalformedConfigurationIsAFailedSection) {
    WriteConfig("<configuration><system.applicationHost>");
    const AppHostAdmin admin;
    EXPECT_FALSE(admin.GetSection(SitesSection, u"/Site1"));
    EXPECT_THAT(MessageTrail(), ElementsAre(browse::FormatComError(win::HRESULT_INVALID_DATA) +
                                            u"[ERR] Could not get Admin Section 'system.applicationHost/sites', "
                                            u"with entry path 'MACHINE/WEBROOT/APPHOST/Site1'."));
}

TEST_F(AppHostAdminTest, RefusedSectionThroughTheSeam) {
    WriteConfig();
    const AppHostAdmin admin;
    ArmFault(confighost::faults::GetAdminSection);
    EXPECT_FALSE(admin.GetSection(SitesSection, u"MACHINE/WEBROOT/APPHOST"));
    ASSERT_EQ(MessageTrail().size(), 1u);
    EXPECT_THAT(MessageTrail()[0], BeginsWith(u" COM Error [0x8"));
    EXPECT_THAT(MessageTrail()[0],
                FinishesWith(u"[ERR] Could not get Admin Section 'system.applicationHost/sites', with entry "
                             u"path 'MACHINE/WEBROOT/APPHOST'."));
    // The next lookup asks the manager again.
    EXPECT_TRUE(admin.GetSection(SitesSection, u"MACHINE/WEBROOT/APPHOST"));
}

TEST_F(AppHostAdminTest, SectionThatSucceedsEmptyIsNullWithoutMessage) {
    WriteConfig();
    const AppHostAdmin admin;
    ArmFault(confighost::faults::GetAdminSection, 1, FaultMode::SucceedEmpty);
    EXPECT_FALSE(admin.GetSection(SitesSection, u"MACHINE/WEBROOT/APPHOST"));
    EXPECT_THAT(MessageTrail(), IsEmpty());
}

TEST_F(AppHostAdminTest, ArgumentThatCannotBeAllocatedRaisesOutOfMemory) {
    WriteConfig();
    const AppHostAdmin admin;
    for (unsigned nth : {1u, 2u}) {  // the section name, then the full path
        ArmFault(win::posix::faults::BstrAlloc, nth);
        EXPECT_EQ(ComErrorOf([&] { admin.GetSection(SitesSection, u"MACHINE/WEBROOT/APPHOST"); }), win::E_OUTOFMEMORY)
            << "allocation " << nth;
        EXPECT_EQ(seams::CallCount(confighost::faults::GetAdminSection), 0u);
    }
    EXPECT_THAT(MessageTrail(), IsEmpty());
}

}  // namespace
}  // namespace apphosttest
