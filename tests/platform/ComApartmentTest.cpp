// COM start and stop per thread, and object creation: the admin manager from the machine's
// configuration, a class found through the server a program registered, every other class unregistered,
// nothing before CoInitialize.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "confighost/ConfigHost.h"
#include "platform/AppHostInterfaces.h"
#include "platform/Holders.h"
#include "platform/InProcessServers.h"
#include "platform/Ole32.h"
#include "platform/posix/Faults.h"
#include "seams/CallRecording.h"
#include "seams/FaultSite.h"
#include "support/TempMachine.h"

namespace {

using namespace win;
namespace fs = std::filesystem;

// Runs `body` on a thread of its own, which starts without COM.
template <typename Body>
void OnFreshThread(Body body) {
    std::thread thread(body);
    thread.join();
}

// A simulated machine with IIS's configuration file, set as the machine for the life of the object.
class ScopedMachine {
public:
    ScopedMachine() {
        dir_ = fs::temp_directory_path() / ("browse-com-" + std::to_string(std::random_device{}()));
        const fs::path config = dir_ / "drive_c/Windows/System32/inetsrv/config";
        fs::create_directories(config);
        std::ofstream(config / "applicationHost.config") << "<configuration/>\n";
        variable_.emplace(dir_.string());
    }
    ~ScopedMachine() {
        variable_.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

private:
    fs::path dir_;
    std::optional<testsupport::ScopedMachineVariable> variable_;
};

class ComApartmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        seams::ResetFaults();
        seams::ClearRecordedCalls();
    }
    void TearDown() override { seams::ResetFaults(); }
};

TEST_F(ComApartmentTest, FirstCallStartsComLaterOnesFindItStarted) {
    OnFreshThread([] {
        EXPECT_EQ(CoInitialize(nullptr), S_OK);
        EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
        CoUninitialize();
        CoUninitialize();
        // Balanced: the next start is a first one again.
        EXPECT_EQ(CoInitialize(nullptr), S_OK);
        CoUninitialize();
    });
}

TEST_F(ComApartmentTest, EachThreadHasItsOwnApartment) {
    OnFreshThread([] {
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        OnFreshThread([] {
            EXPECT_EQ(CoInitialize(nullptr), S_OK);
            CoUninitialize();
        });
        CoUninitialize();
    });
}

TEST_F(ComApartmentTest, StartAndStopAreRecorded) {
    OnFreshThread([] {
        CoInitialize(nullptr);
        CoUninitialize();
    });
    EXPECT_EQ(seams::RecordedCalls(), (std::vector<std::string>{"CoInitialize", "CoUninitialize"}));
}

TEST_F(ComApartmentTest, ArmedStartFailsAndLeavesComStopped) {
    OnFreshThread([] {
        seams::ArmFault(win::posix::faults::CoInitialize, 1);
        const HRESULT hr = CoInitialize(nullptr);
        EXPECT_TRUE(FAILED(hr));
        ComPtr<IAppHostAdminManager> manager;
        EXPECT_EQ(CoCreateInstance(CLSID_AppHostAdminManager, nullptr, CLSCTX_INPROC_SERVER, IID_IAppHostAdminManager,
                                   manager.PutVoid()),
                  CO_E_NOTINITIALIZED);
        // The failed start did not count: the next one is the first.
        EXPECT_EQ(CoInitialize(nullptr), S_OK);
        CoUninitialize();
    });
}

// Stands for an outer object that would aggregate the new one; the creation never calls it.
class OuterObject : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

struct Creation {
    const char* name;
    const CLSID* classId;
    DWORD context;
    bool withOuter;
    HRESULT expected;
};

class ComCreateInstanceTable : public ::testing::TestWithParam<Creation> {};

TEST_P(ComCreateInstanceTable, RefusesWhatIsNotTheInProcessAdminManager) {
    const Creation& c = GetParam();
    ScopedMachine machine;
    OnFreshThread([&c] {
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        OuterObject outerObject;
        IUnknown* outer = c.withOuter ? &outerObject : nullptr;
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(CoCreateInstance(*c.classId, outer, c.context, IID_IAppHostAdminManager, &object), c.expected);
        EXPECT_EQ(object, nullptr);
        CoUninitialize();
    });
}

const Creation kCreations[] = {
    {"WritableManager", &CLSID_AppHostWritableAdminManager, CLSCTX_INPROC_SERVER, false, REGDB_E_CLASSNOTREG},
    {"OtherClass", &IID_IAppHostElement, CLSCTX_INPROC_SERVER, false, REGDB_E_CLASSNOTREG},
    {"LocalServerOnly", &CLSID_AppHostAdminManager, 4, false, REGDB_E_CLASSNOTREG},
    {"Aggregated", &CLSID_AppHostAdminManager, CLSCTX_INPROC_SERVER, true, CLASS_E_NOAGGREGATION},
};

INSTANTIATE_TEST_SUITE_P(Creations, ComCreateInstanceTable, ::testing::ValuesIn(kCreations),
                         [](const auto& info) { return std::string(info.param.name); });

// A class of this test program's own, whose server notes what it was asked for.
constexpr CLSID kTestClass = {0x6b1f2c3d, 0x0a4e, 0x4f51, {0x9c, 0x1d, 0x2e, 0x3f, 0x40, 0x51, 0x62, 0x73}};
const IID* askedInterface = nullptr;

HRESULT CreateTestObject(REFIID iid, void** object) {
    askedInterface = &iid;
    *object = reinterpret_cast<void*>(2);
    return S_FALSE;
}

TEST_F(ComApartmentTest, CreatesARegisteredClassThroughItsServer) {
    OnFreshThread([] {
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        void* object = nullptr;
        EXPECT_EQ(CoCreateInstance(kTestClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
                  REGDB_E_CLASSNOTREG);
        RegisterInProcessServer(kTestClass, CreateTestObject);
        EXPECT_EQ(CoCreateInstance(kTestClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), S_FALSE);
        EXPECT_EQ(object, reinterpret_cast<void*>(2));
        ASSERT_NE(askedInterface, nullptr);
        EXPECT_TRUE(*askedInterface == IID_IUnknown);
        CoUninitialize();
    });
}

HRESULT CreateManager(ComPtr<IAppHostAdminManager>& manager) {
    return CoCreateInstance(CLSID_AppHostAdminManager, nullptr, CLSCTX_INPROC_SERVER, IID_IAppHostAdminManager,
                            manager.PutVoid());
}

TEST_F(ComApartmentTest, CreatesTheAdminManagerOfTheMachine) {
    ScopedMachine machine;
    const long before = confighost::LiveObjectCount();
    OnFreshThread([] {
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        {
            ComPtr<IAppHostAdminManager> manager;
            ASSERT_EQ(CreateManager(manager), S_OK);
            ASSERT_TRUE(manager);
            ComPtr<IAppHostElement> section;
            std::u16string name = u"system.applicationHost/sites";
            std::u16string path = u"MACHINE/WEBROOT/APPHOST";
            UniqueBstr nameText(SysAllocString(name.c_str()));
            UniqueBstr pathText(SysAllocString(path.c_str()));
            EXPECT_EQ(manager->GetAdminSection(nameText.Get(), pathText.Get(), section.Put()), S_OK);
            EXPECT_TRUE(section);
        }
        CoUninitialize();
    });
    EXPECT_EQ(confighost::LiveObjectCount(), before);
}

TEST_F(ComApartmentTest, NoManagerWithoutComOrWithoutAMachine) {
    OnFreshThread([] {
        ComPtr<IAppHostAdminManager> manager;
        {
            ScopedMachine machine;
            EXPECT_EQ(CreateManager(manager), CO_E_NOTINITIALIZED);
            ASSERT_EQ(CoInitialize(nullptr), S_OK);
            CoUninitialize();
            EXPECT_EQ(CreateManager(manager), CO_E_NOTINITIALIZED);
        }
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        {
            testsupport::ScopedMachineVariable noMachine(std::nullopt);
            EXPECT_EQ(CreateManager(manager), REGDB_E_CLASSNOTREG);
        }
        EXPECT_FALSE(manager);
        CoUninitialize();
    });
}

TEST_F(ComApartmentTest, ArmedCreationFailsOrSucceedsWithoutAnObject) {
    ScopedMachine machine;
    OnFreshThread([] {
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        ComPtr<IAppHostAdminManager> manager;
        seams::ArmFault(win::posix::faults::CoCreateInstance, 1);
        EXPECT_TRUE(FAILED(CreateManager(manager)));
        EXPECT_FALSE(manager);
        seams::ArmFault(win::posix::faults::CoCreateInstance, 1, seams::FaultMode::SucceedEmpty);
        EXPECT_EQ(CreateManager(manager), S_OK);
        EXPECT_FALSE(manager);
        EXPECT_EQ(CreateManager(manager), S_OK);
        EXPECT_TRUE(manager);
        manager.Reset();
        CoUninitialize();
    });
}

}  // namespace
