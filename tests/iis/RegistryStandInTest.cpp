// The simulated machine's registry, read from an export file as the registry editor writes one.
#include <gtest/gtest.h>

#include <vector>

#include "TestMachine.h"
#include "platform/Advapi32.h"

namespace iistest {
namespace {

struct ValueCase {
    const char* name;
    std::string file;  // HKLM.reg
    const char16_t* key;
    const char16_t* value;
    win::LSTATUS status;  // of the query; KeyMissing when the key itself cannot be opened
    win::DWORD type;
    std::vector<win::BYTE> data;
};

void PrintTo(const ValueCase& c, std::ostream* out) {
    *out << c.name;
}

class RegistryStandInTest : public ::testing::TestWithParam<ValueCase> {
protected:
    TestMachine machine_;
};

const std::string Header = "Windows Registry Editor Version 5.00\r\n\r\n";
constexpr win::LSTATUS KeyMissing = -1;
constexpr win::LSTATUS NoValue = win::ERROR_FILE_NOT_FOUND;

TEST_P(RegistryStandInTest, ValueReadsAsWritten) {
    const ValueCase& c = GetParam();
    machine_.WriteRegistry(c.file);
    UseMachine use(machine_.Dir());
    win::HKEY key = nullptr;
    const win::LSTATUS opened = win::RegOpenKeyExW(win::HKEY_LOCAL_MACHINE, c.key, 0, win::KEY_READ, &key);
    if (c.status == KeyMissing) {
        EXPECT_EQ(opened, static_cast<win::LSTATUS>(win::ERROR_FILE_NOT_FOUND));
        EXPECT_EQ(key, nullptr);
        return;
    }
    ASSERT_EQ(opened, static_cast<win::LSTATUS>(win::ERROR_SUCCESS));
    win::DWORD type = 99;
    win::BYTE data[64] = {};
    win::DWORD size = sizeof data;
    EXPECT_EQ(win::RegQueryValueExW(key, c.value, nullptr, &type, data, &size), c.status);
    if (c.status == static_cast<win::LSTATUS>(win::ERROR_SUCCESS)) {
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(std::vector<win::BYTE>(data, data + size), c.data);
    }
    EXPECT_EQ(win::RegCloseKey(key), static_cast<win::LSTATUS>(win::ERROR_SUCCESS));
}

INSTANTIATE_TEST_SUITE_P(
    Exports, RegistryStandInTest,
    ::testing::Values(
        ValueCase{"Dword",
                  Header + "[HKEY_LOCAL_MACHINE\\A]\r\n\"V\"=dword:0000010a\r\n",
                  u"A",
                  u"V",
                  0,
                  4,
                  {0x0a, 0x01, 0, 0}},
        ValueCase{"String",
                  Header + "[HKEY_LOCAL_MACHINE\\A]\r\n\"V\"=\"x\\\\\\\"y\"\r\n",
                  u"A",
                  u"V",
                  0,
                  1,
                  {'x', 0, '\\', 0, '"', 0, 'y', 0, 0, 0}},
        ValueCase{
            "DefaultValue", Header + "[HKEY_LOCAL_MACHINE\\A]\r\n@=\"d\"\r\n", u"A", nullptr, 0, 1, {'d', 0, 0, 0}},
        ValueCase{"BinaryOverContinuationLines",
                  Header + "[HKEY_LOCAL_MACHINE\\A]\r\n\"V\"=hex:01,02,\\\r\n  03,ff\r\n\"W\"=dword:1\r\n",
                  u"A",
                  u"V",
                  0,
                  3,
                  {1, 2, 3, 0xff}},
        ValueCase{"Qword",
                  Header + "[HKEY_LOCAL_MACHINE\\A]\r\n\"V\"=hex(b):01,00,00,00,00,00,00,00\r\n",
                  u"A",
                  u"V",
                  0,
                  11,
                  {1, 0, 0, 0, 0, 0, 0, 0}},
        ValueCase{"ExpandString",
                  Header + "[HKEY_LOCAL_MACHINE\\A]\r\n\"V\"=hex(2):25,00,00,00\r\n",
                  u"A",
                  u"V",
                  0,
                  2,
                  {'%', 0, 0, 0}},
        ValueCase{"MultiString",
                  Header + "[HKEY_LOCAL_MACHINE\\A]\r\n\"V\"=hex(7):61,00,00,00,00,00\r\n",
                  u"A",
                  u"V",
                  0,
                  7,
                  {'a', 0, 0, 0, 0, 0}},
        ValueCase{"Regedit4TextsBecomeUtf16",
                  "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n\"V\"=hex(2):61,62,00\n",
                  u"A",
                  u"V",
                  0,
                  2,
                  {'a', 0, 'b', 0, 0, 0}},
        ValueCase{"NamesIgnoreCase",
                  Header + "[HKEY_LOCAL_MACHINE\\Software\\Vendor]\r\n\"Name\"=dword:2\r\n",
                  u"SOFTWARE\\vendor",
                  u"NAME",
                  0,
                  4,
                  {2, 0, 0, 0}},
        ValueCase{"ParentKeysExist", Header + "[HKEY_LOCAL_MACHINE\\A\\B\\C]\r\n", u"A\\B", u"V", NoValue, 0, {}},
        ValueCase{"MissingValue", Header + "[HKEY_LOCAL_MACHINE\\A]\r\n\"V\"=dword:1\r\n", u"A", u"W", NoValue, 0, {}},
        ValueCase{"DeletedValue",
                  Header + "[HKEY_LOCAL_MACHINE\\A]\r\n\"V\"=dword:1\r\n\"V\"=-\r\n",
                  u"A",
                  u"V",
                  NoValue,
                  0,
                  {}},
        ValueCase{"DeletedKey",
                  Header + "[HKEY_LOCAL_MACHINE\\A\\B]\r\n[-HKEY_LOCAL_MACHINE\\A]\r\n",
                  u"A\\B",
                  u"V",
                  KeyMissing,
                  0,
                  {}},
        ValueCase{"OtherRootsAreNotLocalMachine",
                  Header + "[HKEY_CURRENT_USER\\A]\r\n\"V\"=dword:1\r\n",
                  u"A",
                  u"V",
                  KeyMissing,
                  0,
                  {}},
        ValueCase{"CommentsAndBadLinesSkipped",
                  Header + "; note\r\n[HKEY_LOCAL_MACHINE\\A]\r\ngarbage\r\n\"V\"=dword:zz\r\n\"W\"=dword:3\r\n",
                  u"A",
                  u"W",
                  0,
                  4,
                  {3, 0, 0, 0}},
        ValueCase{"NoHeaderNoKeys", "[HKEY_LOCAL_MACHINE\\A]\r\n\"V\"=dword:1\r\n", u"A", u"V", KeyMissing, 0, {}}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

class RegistryQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        machine_.WriteRegistry(Header + "[HKEY_LOCAL_MACHINE\\A]\r\n\"Long\"=hex:01,02,03,04,05\r\n");
    }
    TestMachine machine_;
};

TEST_F(RegistryQueryTest, TooSmallBufferGivesMoreDataAndTheSizeNeeded) {
    UseMachine use(machine_.Dir());
    win::HKEY key = nullptr;
    ASSERT_EQ(win::RegOpenKeyExW(win::HKEY_LOCAL_MACHINE, u"A", 0, win::KEY_READ, &key), 0);
    win::BYTE data[4] = {9, 9, 9, 9};
    win::DWORD size = sizeof data;
    EXPECT_EQ(win::RegQueryValueExW(key, u"Long", nullptr, nullptr, data, &size),
              static_cast<win::LSTATUS>(win::ERROR_MORE_DATA));
    EXPECT_EQ(size, 5u);
    win::DWORD needed = 0;
    EXPECT_EQ(win::RegQueryValueExW(key, u"Long", nullptr, nullptr, nullptr, &needed), 0);
    EXPECT_EQ(needed, 5u);
    EXPECT_EQ(win::RegCloseKey(key), 0);
    EXPECT_EQ(win::RegCloseKey(key), static_cast<win::LSTATUS>(win::ERROR_INVALID_HANDLE));
}

// The mode bits decide, so a read-only file refuses write access to root as well.
TEST_F(RegistryQueryTest, WriteAccessNeedsTheOwnersWritePermission) {
    machine_.MakeRegistryReadOnly();
    UseMachine use(machine_.Dir());
    win::HKEY key = nullptr;
    EXPECT_EQ(win::RegOpenKeyExW(win::HKEY_LOCAL_MACHINE, u"A", 0, win::KEY_READ | win::KEY_WRITE, &key),
              static_cast<win::LSTATUS>(win::ERROR_ACCESS_DENIED));
    EXPECT_EQ(key, nullptr);
    ASSERT_EQ(win::RegOpenKeyExW(win::HKEY_LOCAL_MACHINE, u"A", 0, win::KEY_READ, &key), 0);
    EXPECT_EQ(win::RegCloseKey(key), 0);
}

TEST(RegistryWithoutMachineTest, NothingCanBeOpened) {
    UseMachine use(std::nullopt);
    win::HKEY key = nullptr;
    EXPECT_EQ(win::RegOpenKeyExW(win::HKEY_LOCAL_MACHINE, u"A", 0, win::KEY_READ, &key),
              static_cast<win::LSTATUS>(win::ERROR_FILE_NOT_FOUND));
}

}  // namespace
}  // namespace iistest
