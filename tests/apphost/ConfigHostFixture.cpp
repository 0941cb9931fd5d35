/*
 * Implements the shared fixture. SetUp clears seams and the message trail and notes the host's
 * live object count, and TearDown compares against that count, so any COM object still held fails
 * the test. HostManager, Section and Item ask the host directly, letting tests get elements
 * without the layer they test. Section writes the small configuration the first time it is needed.
 * The free helpers read names for comparison and build the expected not-found message.
 */
#include "ConfigHostFixture.h"

#include "apphost/MessageTrail.h"
#include "confighost/ConfigHost.h"
#include "errors/FormatComError.h"
#include "seams/FaultSite.h"

namespace apphosttest {

void ConfigHostTest::SetUp() {
    seams::ResetFaults();
    browse::ClearMessageTrailForTesting();
    // Taken after the reset. The test body and its locals end before TearDown runs, so everything
    // the test made must be released by then.
    liveObjectsBefore_ = confighost::LiveObjectCount();
}

void ConfigHostTest::TearDown() {
    seams::ResetFaults();
    EXPECT_EQ(confighost::LiveObjectCount(), liveObjectsBefore_) << "a configuration object was not released";
}

ManagerRef ConfigHostTest::HostManager(const std::filesystem::path& configFile) {
    ManagerRef manager;
    EXPECT_EQ(confighost::CreateAdminManager(configFile, win::IID_IAppHostAdminManager, manager.PutVoid()), win::S_OK);
    return manager;
}

ElementRef ConfigHostTest::Section(const WideString& sectionName) {
    // Writes SmallConfig only when the test has written no configuration of its own.
    const ManagerRef manager = HostManager(configFile_.empty() ? WriteConfig() : configFile_);
    win::UniqueBstr name(win::SysAllocString(sectionName.c_str()));
    win::UniqueBstr path(win::SysAllocString(u"MACHINE/WEBROOT/APPHOST"));
    ElementRef section;
    EXPECT_EQ(manager->GetAdminSection(name.Get(), path.Get(), section.Put()), win::S_OK);
    return section;
}

ElementRef ConfigHostTest::Item(const ElementRef& parent, unsigned index) {
    win::ComPtr<win::IAppHostElementCollection> collection;
    parent->get_Collection(collection.Put());
    // With no collection this gives null instead of calling through a null pointer. The result of
    // get_Item is not checked, so a refused index also gives null.
    if (!collection) return nullptr;
    win::UniqueVariant at;
    // The index is passed as a VT_UI4 variant.
    at.Get().vt = win::VT_UI4;
    at.Get().ulVal = index;
    ElementRef element;
    collection->get_Item(at.Get(), element.Put());
    return element;
}

std::u16string NameOf(const ElementRef& element) {
    if (!element) return u"<null>";
    win::UniqueBstr name(win::SysAllocString(u"name"));
    win::ComPtr<win::IAppHostProperty> property;
    // "<no name>" tells a failed or empty property lookup apart from a null element.
    if (win::FAILED(element->GetPropertyByName(name.Get(), property.Put())) || !property) return u"<no name>";
    win::UniqueBstr value;
    property->get_StringValue(value.Put());
    return value ? std::u16string(value.Get()) : std::u16string();
}

std::u16string ElementNameOf(const ElementRef& element) {
    win::UniqueBstr name;
    element->get_Name(name.Put());
    return name ? std::u16string(name.Get()) : std::u16string();
}

WideString NotFound(const WideString& segment) {
    // The expected trail entry: FormatComError's text for HRESULT_INVALID_INDEX, directly followed
    // by the not-found message for the segment.
    return browse::FormatComError(win::HRESULT_INVALID_INDEX) + u"[ERR] Cannot find child '" + segment +
           u"'; returning NULL..";
}

void SetBstr(win::UniqueVariant& value, std::u16string_view text) {
    win::VARIANT& out = *value.Put();
    out.vt = win::VT_BSTR;
    // The length is given in bytes, so embedded NULs and surrogate pairs stay in the string.
    out.bstrVal = win::SysAllocStringByteLen(reinterpret_cast<const char*>(text.data()),
                                             static_cast<win::UINT>(text.size() * sizeof(char16_t)));
}

}  // namespace apphosttest
