// VARIANT life cycle: VariantClear frees what the value owns, VariantCopy copies deeply and leaves the
// destination alone when it fails.
#include <gtest/gtest.h>

#include <string>

#include "platform/Holders.h"
#include "platform/Ole32.h"
#include "platform/OleAut32.h"
#include "platform/posix/Faults.h"
#include "seams/FaultSite.h"

namespace {

using namespace win;

// An object that only counts its references.
class CountedObject : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    ULONG references = 1;
};

VARIANT BstrVariant(const char16_t* text, UINT characters) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocStringByteLen(reinterpret_cast<const char*>(text), characters * sizeof(char16_t));
    return value;
}

VARIANT UnknownVariant(CountedObject& object) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_UNKNOWN;
    value.punkVal = &object;
    return value;
}

class OleVariantTest : public ::testing::Test {
protected:
    void SetUp() override { seams::ResetFaults(); }
    void TearDown() override { seams::ResetFaults(); }
};

TEST_F(OleVariantTest, InitMakesAnEmptyValue) {
    VARIANT value;
    value.vt = VT_I4;
    VariantInit(&value);
    EXPECT_EQ(value.vt, VT_EMPTY);
}

TEST_F(OleVariantTest, ClearReleasesAnInterfaceAndEmptiesTheValue) {
    CountedObject object;
    VARIANT value = UnknownVariant(object);
    object.AddRef();
    EXPECT_EQ(VariantClear(&value), S_OK);
    EXPECT_EQ(object.references, 1u);
    EXPECT_EQ(value.vt, VT_EMPTY);
}

TEST_F(OleVariantTest, ClearOfAnUnknownTypeCodeIsRefusedAndChangesNothing) {
    VARIANT value;
    VariantInit(&value);
    value.vt = 0x7FFF;
    EXPECT_EQ(VariantClear(&value), DISP_E_BADVARTYPE);
    EXPECT_EQ(value.vt, 0x7FFF);
}

TEST_F(OleVariantTest, CopyDuplicatesAStringWithItsEmbeddedNulsAndLength) {
    UniqueVariant source;
    source.Get() = BstrVariant(u"x\0y", 3);
    UniqueVariant copy;
    ASSERT_EQ(VariantCopy(&copy.Get(), &source.Get()), S_OK);
    EXPECT_EQ(copy.Get().vt, VT_BSTR);
    EXPECT_NE(copy.Get().bstrVal, source.Get().bstrVal);
    EXPECT_EQ(SysStringLen(copy.Get().bstrVal), 3u);
    EXPECT_EQ(std::u16string(copy.Get().bstrVal, 3), std::u16string(u"x\0y", 3));
    // The copy lives on its own: clearing the source leaves it intact.
    VariantClear(&source.Get());
    EXPECT_EQ(std::u16string(copy.Get().bstrVal, 3), std::u16string(u"x\0y", 3));
}

TEST_F(OleVariantTest, CopyKeepsAnOddByteLength) {
    UniqueVariant source;
    source.Get().vt = VT_BSTR;
    source.Get().bstrVal = SysAllocStringByteLen("abc", 3);
    UniqueVariant copy;
    ASSERT_EQ(VariantCopy(&copy.Get(), &source.Get()), S_OK);
    EXPECT_EQ(SysStringByteLen(copy.Get().bstrVal), 3u);
}

TEST_F(OleVariantTest, CopyOfANullStringIsAnEmptyString) {
    UniqueVariant source;
    source.Get().vt = VT_BSTR;
    source.Get().bstrVal = nullptr;
    UniqueVariant copy;
    ASSERT_EQ(VariantCopy(&copy.Get(), &source.Get()), S_OK);
    EXPECT_EQ(copy.Get().vt, VT_BSTR);
    EXPECT_EQ(SysStringLen(copy.Get().bstrVal), 0u);
}

TEST_F(OleVariantTest, CopyAddsAReferenceToAnInterface) {
    CountedObject object;
    const VARIANT source = UnknownVariant(object);
    {
        UniqueVariant copy;
        ASSERT_EQ(VariantCopy(&copy.Get(), &source), S_OK);
        EXPECT_EQ(object.references, 2u);
    }
    EXPECT_EQ(object.references, 1u);
}

TEST_F(OleVariantTest, CopyOverwritesAndFreesWhatTheDestinationHeld) {
    CountedObject object;
    UniqueVariant destination;
    destination.Get() = UnknownVariant(object);
    object.AddRef();
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_I4;
    source.lVal = 42;
    ASSERT_EQ(VariantCopy(&destination.Get(), &source), S_OK);
    EXPECT_EQ(object.references, 1u);
    EXPECT_EQ(destination.Get().vt, VT_I4);
    EXPECT_EQ(destination.Get().lVal, 42);
}

TEST_F(OleVariantTest, CopyOntoItselfChangesNothing) {
    UniqueVariant value;
    value.Get() = BstrVariant(u"same", 4);
    const BSTR before = value.Get().bstrVal;
    EXPECT_EQ(VariantCopy(&value.Get(), &value.Get()), S_OK);
    EXPECT_EQ(value.Get().bstrVal, before);
    EXPECT_EQ(std::u16string(value.Get().bstrVal), u"same");
}

TEST_F(OleVariantTest, CopyOfAnUnknownTypeCodeIsRefused) {
    VARIANT source;
    VariantInit(&source);
    source.vt = 0x4008;  // a reference to a string: not a type this layer knows
    UniqueVariant destination;
    EXPECT_EQ(VariantCopy(&destination.Get(), &source), DISP_E_BADVARTYPE);
    EXPECT_EQ(destination.Get().vt, VT_EMPTY);
}

// A copy that cannot get its memory fails with E_OUTOFMEMORY and leaves the destination as it was,
// whether the copy itself or the string it duplicates is refused.
TEST_F(OleVariantTest, FailedCopyLeavesTheDestinationAsItWas) {
    for (seams::FaultSite* fault : {&win::posix::faults::VariantCopy, &win::posix::faults::BstrAlloc}) {
        UniqueVariant source;
        source.Get() = BstrVariant(u"new", 3);
        UniqueVariant destination;
        destination.Get() = BstrVariant(u"old", 3);
        seams::ArmFault(*fault, 1);
        EXPECT_EQ(VariantCopy(&destination.Get(), &source.Get()), E_OUTOFMEMORY);
        EXPECT_EQ(destination.Get().vt, VT_BSTR);
        EXPECT_EQ(std::u16string(destination.Get().bstrVal), u"old");
        seams::ResetFaults();
    }
}

TEST_F(OleVariantTest, CopyThatSucceedsEmptyGivesAnEmptyValue) {
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_I4;
    source.lVal = 7;
    UniqueVariant destination;
    destination.Get() = BstrVariant(u"old", 3);
    seams::ArmFault(win::posix::faults::VariantCopy, 1, seams::FaultMode::SucceedEmpty);
    EXPECT_EQ(VariantCopy(&destination.Get(), &source), S_OK);
    EXPECT_EQ(destination.Get().vt, VT_EMPTY);
}

}  // namespace
