// The IIS installation probe and the browser factory: which machines count as having IIS 5.0 or later,
// which platform calls the probe makes, and that redirection is restored on every way out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <optional>

#include "TestMachine.h"
#include "iis/BrowserBase.h"
#include "iis/IisProbe.h"
#include "seams/CallRecording.h"
#include "seams/FaultSite.h"
#include "support/allocation/FailingAllocation.h"

namespace browse {

void PrintTo(const IisVersion& version, std::ostream* out) {
    *out << version.major << "." << version.minor << "." << version.build << "." << version.revision;
}

}  // namespace browse

namespace iistest {
namespace {

using browse::IisVersion;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char InetStpKey[] = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\InetStp]\r\n";

std::string Export(const std::string& values) {
    return std::string(RegistryHeader) + InetStpKey + values;
}

// The same export, UTF-16LE with a byte-order mark.
std::string Utf16Export(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
}

class ProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        browse::InstalledIisVersion() = {};
        seams::ResetFaults();
        seams::ClearRecordedCalls();
    }
    void TearDown() override { browse::InstalledIisVersion() = {}; }

    // IIS 10.0 in the registry and its folder under the system folder.
    void InstallIis10() const {
        machine_.WriteRegistry(IisRegistry(10, 0));
        machine_.CreateInetsrv();
    }

    static long Count(const std::string& call) {
        const auto calls = seams::RecordedCalls();
        return std::count(calls.begin(), calls.end(), call);
    }

    TestMachine machine_;
};

struct ProbeCase {
    const char* name;
    std::optional<std::string> registry;  // HKLM.reg, or none
    bool inetsrv = true;
    bool readOnly = false;
    IisVersion version;
    bool browser = false;
};

void PrintTo(const ProbeCase& c, std::ostream* out) {
    *out << c.name;
}

class ProbeVersionTest : public ProbeTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeVersionTest, VersionDecidesWhetherABrowserIsMade) {
    const ProbeCase& c = GetParam();
    if (c.registry) machine_.WriteRegistry(*c.registry);
    if (c.inetsrv) machine_.CreateInetsrv();
    if (c.readOnly) machine_.MakeRegistryReadOnly();
    UseMachine use(machine_.Dir());

    const bool madeBrowser = browse::CreateBrowser() != nullptr;
    EXPECT_EQ(browse::InstalledIisVersion(), c.version);
    EXPECT_EQ(madeBrowser, c.browser);
    const auto calls = seams::RecordedCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "Wow64DisableWow64FsRedirection");
    EXPECT_EQ(calls.back(), "Wow64RevertWow64FsRedirection");
    EXPECT_EQ(Count("Wow64RevertWow64FsRedirection"), 1);
    EXPECT_LE(Count("RegCloseKey"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, ProbeVersionTest,
    ::testing::Values(
        ProbeCase{"Iis10", IisRegistry(10, 0), true, false, {10, 0, 0, 0}, true},
        ProbeCase{"Iis5IsTheMinimum", IisRegistry(5, 0), true, false, {5, 0, 0, 0}, true},
        ProbeCase{"Iis4Point9IsTooOld", IisRegistry(4, 9), true, false, {4, 9, 0, 0}, false},
        ProbeCase{"Iis7Point5", IisRegistry(7, 5), true, false, {7, 5, 0, 0}, true},
        ProbeCase{"NoInetsrvFolder", IisRegistry(10, 0), false, false, {}, false},
        ProbeCase{"NoMajorVersion", Export("\"MinorVersion\"=dword:00000005\r\n"), true, false, {0, 5, 0, 0}, false},
        ProbeCase{"NegativeMajor",
                  Export("\"MajorVersion\"=dword:ffffffff\r\n\"MinorVersion\"=dword:00000005\r\n"),
                  true,
                  false,
                  {0, 5, 0, 0},
                  false},
        ProbeCase{"NegativeMinor",
                  Export("\"MajorVersion\"=dword:00000008\r\n\"MinorVersion\"=dword:80000000\r\n"),
                  true,
                  false,
                  {8, 0, 0, 0},
                  true},
        ProbeCase{"ReadOnlyKey", IisRegistry(10, 0), true, true, {}, false},
        ProbeCase{"NoKey",
                  std::string(RegistryHeader) + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft]\r\n",
                  true,
                  false,
                  {},
                  false},
        ProbeCase{"NoRegistryFile", std::nullopt, true, false, {}, false},
        ProbeCase{"NotARegistryExport", "MajorVersion=10\r\n", true, false, {}, false},
        // The type is not looked at, only the four bytes; a longer value cannot be read into them.
        ProbeCase{"FourBinaryBytes", Export("\"MajorVersion\"=hex:0a,00,00,00\r\n"), true, false, {10, 0, 0, 0}, true},
        ProbeCase{"EightByteValueCountsAsMissing",
                  Export("\"MajorVersion\"=hex(b):0a,00,00,00,00,00,00,00\r\n\"MinorVersion\"=dword:1\r\n"),
                  true,
                  false,
                  {0, 1, 0, 0},
                  false},
        ProbeCase{"StringValueCountsAsMissing", Export("\"MajorVersion\"=\"10\"\r\n"), true, false, {}, false},
        ProbeCase{"NamesInAnotherCase",
                  std::string(RegistryHeader) +
                      "[hkey_local_machine\\software\\MICROSOFT\\inetstp]\r\n\"majorversion\"=dword:0000000A\r\n",
                  true,
                  false,
                  {10, 0, 0, 0},
                  true},
        ProbeCase{"Regedit4",
                  "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\InetStp]\n\"MajorVersion\"=dword:00000006\n",
                  true,
                  false,
                  {6, 0, 0, 0},
                  true},
        ProbeCase{"Utf16WithByteOrderMark", Utf16Export(IisRegistry(8, 5)), true, false, {8, 5, 0, 0}, true}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

TEST_F(ProbeTest, WithoutMachineThereIsNoSystemFolderAndNoIis) {
    UseMachine use(std::nullopt);
    EXPECT_EQ(browse::CreateBrowser(), nullptr);
    EXPECT_EQ(browse::InstalledIisVersion(), IisVersion{});
    EXPECT_EQ(Count("Wow64RevertWow64FsRedirection"), 1);
}

TEST_F(ProbeTest, MakesItsPlatformCallsInOrder) {
    InstallIis10();
    UseMachine use(machine_.Dir());
    browse::ProbeIisInstallation();
    EXPECT_THAT(seams::RecordedCalls(),
                ElementsAre("Wow64DisableWow64FsRedirection", "SHGetFolderPathW",
                            "PathFileExistsW(C:\\Windows\\System32\\inetsrv)",
                            "RegOpenKeyExW(SOFTWARE\\Microsoft\\InetStp,0x2001f)", "RegQueryValueExW(MajorVersion)",
                            "RegQueryValueExW(MinorVersion)", "RegCloseKey", "Wow64RevertWow64FsRedirection"));
}

TEST_F(ProbeTest, SecondProbeAfterAFoundVersionTouchesNothing) {
    InstallIis10();
    UseMachine use(machine_.Dir());
    browse::ProbeIisInstallation();
    ASSERT_EQ(browse::InstalledIisVersion(), (IisVersion{10, 0, 0, 0}));
    seams::ClearRecordedCalls();
    machine_.WriteRegistry(IisRegistry(4, 0));
    browse::ProbeIisInstallation();
    EXPECT_THAT(seams::RecordedCalls(), IsEmpty());
    EXPECT_EQ(browse::InstalledIisVersion(), (IisVersion{10, 0, 0, 0}));
}

TEST_F(ProbeTest, ProbeThatFoundNothingLooksAgain) {
    machine_.WriteRegistry(IisRegistry(10, 0));
    UseMachine use(machine_.Dir());
    browse::ProbeIisInstallation();
    ASSERT_EQ(browse::InstalledIisVersion(), IisVersion{});
    machine_.CreateInetsrv();
    browse::ProbeIisInstallation();
    EXPECT_EQ(browse::InstalledIisVersion(), (IisVersion{10, 0, 0, 0}));
}

// Every allocation of the probe is made to fail in turn: the failure leaves the probe, and redirection
// has been switched back on by then.
TEST_F(ProbeTest, RedirectionIsRestoredWhenTheProbeRaises) {
    InstallIis10();
    UseMachine use(machine_.Dir());
    bool failureRaised = true;
    for (unsigned long long nth = 1; failureRaised; ++nth) {
        browse::InstalledIisVersion() = {};
        seams::ClearRecordedCalls();
        bool raised = false;
        allocfail::FailAllocation(nth);
        try {
            browse::ProbeIisInstallation();
        } catch (const std::bad_alloc&) {
            raised = true;
        }
        allocfail::Disarm();
        failureRaised = allocfail::FailureRaised();
        // The recording of a call may be what failed, so the revert is looked for, not the switch-off.
        EXPECT_LE(Count("Wow64RevertWow64FsRedirection"), 1) << nth;
        if (raised) {
            EXPECT_EQ(Count("Wow64RevertWow64FsRedirection"), 1) << nth;
            EXPECT_EQ(browse::InstalledIisVersion(), IisVersion{}) << nth;
        }
        ASSERT_LT(nth, 10000u);
    }
    EXPECT_EQ(browse::InstalledIisVersion(), (IisVersion{10, 0, 0, 0}));
}

}  // namespace
}  // namespace iistest
