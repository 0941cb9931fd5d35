// The host's failure seams: each method fails, or succeeds without a result, when a test arms it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "HostTestSupport.h"
#include "confighost/HostFaults.h"
#include "platform/posix/Faults.h"
#include "seams/FaultSite.h"

namespace hosttest {
namespace {

using seams::FaultMode;

// What a call wrote to its out-parameter.
enum class Written { Nothing, Empty, Result };

struct Objects {
    Manager manager;
    Element sites;
    Element site;
    win::ComPtr<win::IAppHostElementCollection> collection;
    win::ComPtr<win::IAppHostProperty> property;
};

struct Outcome {
    win::HRESULT hr;
    Written written;
};

template <typename T>
Written Judge(T* out, T* sentinel) {
    if (out == sentinel) return Written::Nothing;
    return out == nullptr ? Written::Empty : Written::Result;
}

// A pointer no call would hand out, to see whether a failing call wrote.
template <typename T>
T* Sentinel() {
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(0x5EED));
}

// Calls with a sentinel in the out-parameter, then frees whatever result came back.
template <typename T>
Outcome CallWithSentinel(const std::function<win::HRESULT(T**)>& call, void (*free)(T*)) {
    T* out = Sentinel<T>();
    const win::HRESULT hr = call(&out);
    const Written written = Judge(out, Sentinel<T>());
    if (written == Written::Result) free(out);
    return {hr, written};
}

template <typename T>
Outcome CallOut(const std::function<win::HRESULT(T**)>& call) {
    return CallWithSentinel<T>(call, [](T* object) { object->Release(); });
}

Outcome CallBstr(const std::function<win::HRESULT(win::BSTR*)>& call) {
    return CallWithSentinel<win::WCHAR>(call, [](win::WCHAR* text) { win::SysFreeString(text); });
}

Outcome CallValue(const Objects& o) {
    win::VARIANT value{};
    value.vt = win::VT_I2;
    const win::HRESULT hr = o.property->get_Value(&value);
    if (value.vt == win::VT_I2) return {hr, Written::Nothing};
    if (value.vt == win::VT_EMPTY) return {hr, Written::Empty};
    win::VariantClear(&value);
    return {hr, Written::Result};
}

Outcome CallCount(const Objects& o) {
    win::DWORD count = 77;
    const win::HRESULT hr = o.collection->get_Count(&count);
    return {hr, count == 77 ? Written::Nothing : Written::Result};
}

struct SeamCase {
    const char* name;
    seams::FaultSite& fault;
    std::function<Outcome(const Objects&)> call;
    Written whenEmpty;  // what SucceedEmpty leaves
};

const SeamCase Cases[] = {
    {"GetAdminSection", confighost::faults::GetAdminSection,
     [](const Objects& o) {
         return CallOut<win::IAppHostElement>([&](win::IAppHostElement** out) {
             win::UniqueBstr name = Bstr(SitesSection);
             win::UniqueBstr path = Bstr(RootPath);
             return o.manager->GetAdminSection(name.Get(), path.Get(), out);
         });
     },
     Written::Empty},
    {"GetElementByName", confighost::faults::GetElementByName,
     [](const Objects& o) {
         return CallOut<win::IAppHostElement>([&](win::IAppHostElement** out) {
             win::UniqueBstr name = Bstr(u"bindings");
             return o.site->GetElementByName(name.Get(), out);
         });
     },
     Written::Empty},
    {"GetPropertyByName", confighost::faults::GetPropertyByName,
     [](const Objects& o) {
         return CallOut<win::IAppHostProperty>([&](win::IAppHostProperty** out) {
             win::UniqueBstr name = Bstr(u"name");
             return o.site->GetPropertyByName(name.Get(), out);
         });
     },
     Written::Empty},
    {"get_Name", confighost::faults::ElementGetName,
     [](const Objects& o) { return CallBstr([&](win::BSTR* out) { return o.site->get_Name(out); }); }, Written::Empty},
    {"get_Collection", confighost::faults::GetCollection,
     [](const Objects& o) {
         return CallOut<win::IAppHostElementCollection>(
             [&](win::IAppHostElementCollection** out) { return o.sites->get_Collection(out); });
     },
     Written::Empty},
    {"get_Count", confighost::faults::GetCount, CallCount, Written::Nothing},
    {"get_Item", confighost::faults::GetItem,
     [](const Objects& o) {
         return CallOut<win::IAppHostElement>([&](win::IAppHostElement** out) {
             win::VARIANT index{};
             index.vt = win::VT_UI4;
             return o.collection->get_Item(index, out);
         });
     },
     Written::Empty},
    {"get_Value", confighost::faults::GetValue, CallValue, Written::Empty},
    {"get_StringValue", confighost::faults::GetStringValue,
     [](const Objects& o) { return CallBstr([&](win::BSTR* out) { return o.property->get_StringValue(out); }); },
     Written::Empty},
};

class SeamTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        config_ = std::make_unique<TempConfig>(ConfigXml(R"(<site name="s" id="1"/>)"));
        objects_.manager = OpenManager(config_->Path());
        objects_.sites = Section(objects_.manager, SitesSection);
        objects_.site = Items(objects_.sites).at(0);
        ASSERT_EQ(objects_.sites->get_Collection(objects_.collection.Put()), win::S_OK);
        ASSERT_EQ(GetProperty(objects_.site, u"name", objects_.property), win::S_OK);
    }
    void TearDown() override {
        objects_ = {};
        HostTest::TearDown();
    }

    std::unique_ptr<TempConfig> config_;
    Objects objects_;
};

TEST_F(SeamTest, EachMethodAnswersItsArmedFault) {
    for (const SeamCase& c : Cases) {
        SCOPED_TRACE(c.name);
        const Outcome normal = c.call(objects_);
        EXPECT_EQ(normal.hr, win::S_OK);
        EXPECT_EQ(normal.written, Written::Result);

        seams::ArmFault(c.fault, 1, FaultMode::Fail);
        const Outcome failed = c.call(objects_);
        EXPECT_EQ(failed.hr, win::E_FAIL);
        EXPECT_EQ(failed.written, Written::Nothing);

        seams::ArmFault(c.fault, 1, FaultMode::SucceedEmpty);
        const Outcome empty = c.call(objects_);
        EXPECT_EQ(empty.hr, win::S_OK);
        EXPECT_EQ(empty.written, c.whenEmpty);

        const Outcome after = c.call(objects_);
        EXPECT_EQ(after.hr, win::S_OK) << "a fault armed for one call stays armed";
        EXPECT_EQ(after.written, Written::Result);
    }
}

TEST_F(SeamTest, TheNthCallFails) {
    seams::ArmFault(confighost::faults::GetItem, 2);
    win::VARIANT index{};
    index.vt = win::VT_UI4;
    Element first;
    Element second;
    Element third;
    EXPECT_EQ(objects_.collection->get_Item(index, first.Put()), win::S_OK);
    EXPECT_EQ(objects_.collection->get_Item(index, second.Put()), win::E_FAIL);
    EXPECT_EQ(objects_.collection->get_Item(index, third.Put()), win::S_OK);
    EXPECT_TRUE(first && !second && third);
}

// Every BSTR the host hands out is allocated by OLE Automation: when it has no memory the call is
// E_OUTOFMEMORY and writes nothing.
TEST_F(SeamTest, ABstrThatCannotBeAllocatedIsOutOfMemory) {
    const std::function<Outcome()> calls[] = {
        [&] { return CallBstr([&](win::BSTR* out) { return objects_.site->get_Name(out); }); },
        [&] { return CallBstr([&](win::BSTR* out) { return objects_.property->get_StringValue(out); }); },
        [&] { return CallBstr([&](win::BSTR* out) { return objects_.property->get_Name(out); }); },
        [&] { return CallValue(objects_); },
    };
    for (const auto& call : calls) {
        seams::ArmFault(win::posix::faults::BstrAlloc);
        const Outcome outcome = call();
        EXPECT_EQ(outcome.hr, win::E_OUTOFMEMORY);
        EXPECT_EQ(outcome.written, Written::Nothing);
    }
}

// A value that is not all ASCII takes the decoding way into its BSTR, which fails alike.
TEST_F(SeamTest, ANonAsciiValueThatCannotBeAllocatedIsOutOfMemory) {
    TempConfig config(ConfigXml(R"(<site name="Caf&#233; &#x1F600;" id="1"/>)"));
    const Manager manager = OpenManager(config.Path());
    const Element site = Items(Section(manager, SitesSection)).at(0);
    win::ComPtr<win::IAppHostProperty> name;
    ASSERT_EQ(GetProperty(site, u"name", name), win::S_OK);
    const auto stringValue = [&](win::BSTR* out) { return name->get_StringValue(out); };

    seams::ArmFault(win::posix::faults::BstrAlloc);
    const Outcome failed = CallBstr(stringValue);
    EXPECT_EQ(failed.hr, win::E_OUTOFMEMORY);
    EXPECT_EQ(failed.written, Written::Nothing);

    win::UniqueBstr text;
    ASSERT_EQ(stringValue(text.Put()), win::S_OK);
    EXPECT_EQ(std::u16string(text.Get()), u"Caf\u00E9 \U0001F600");
}

}  // namespace
}  // namespace hosttest
