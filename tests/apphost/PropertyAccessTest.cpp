/*
 * Tests GetPropertyValue, which walks a '/'-separated path below an element and returns the last
 * segment's property as a VARIANT, typed or as its string form. A read that reaches the property
 * records an '[INFO] Trying to get' entry and then an '[OK] Found' entry. Absent names give
 * VT_NULL, and failed reads of a found property give empty values. Allocation, coercion and copy
 * failures raise _com_error or CAtlException. Each returned VARIANT goes into a Value that clears
 * it, and the fixture checks that every host object is released. VariantToInt and VariantToText
 * are tested on hand-built values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ConfigHostFixture.h"
#include "apphost/ElementNavigation.h"
#include "apphost/MessageTrail.h"
#include "apphost/PropertyAccess.h"
#include "confighost/ConfigHost.h"
#include "confighost/HostFaults.h"
#include "platform/posix/Faults.h"
#include "seams/FaultSite.h"

namespace apphosttest {
namespace {

using apphosttest::PrintTo;
using browse::GetPropertyValue;
using browse::MessageTrail;
using browse::NullValue;
using browse::VariantToInt;
using browse::VariantToText;
using seams::ArmFault;
using seams::FaultMode;
using testing::ElementsAre;
using testing::IsEmpty;

// The first entry of each read. elementName names the element the read started from.
WideString Info(const WideString& path, const WideString& elementName) {
    return u"[INFO] Trying to get '" + path + u"' property of '" + elementName + u"' element.";
}

// The entry after a successful read: the VARTYPE printed in decimal, followed by the value's text.
WideString Found(const WideString& path, int type, const WideString& text) {
    const std::string code = std::to_string(type);
    return u"[OK] Found property " + path + u"; has VT=" + WideString(code.begin(), code.end()) + u" and Value='" +
           text + u"'.";
}

// The value GetPropertyValue returns, cleared when the test is done with it.
struct Value {
    // Takes the returned VARIANT over by copying it bitwise into the holder, so its contents are
    // cleared exactly once, when the Value ends.
    explicit Value(const win::VARIANT& returned) { *holder.Put() = returned; }
    const win::VARIANT& operator*() const { return holder.Get(); }
    const win::VARIANT* operator->() const { return &holder.Get(); }
    win::UniqueVariant holder;
};

class PropertyTest : public ConfigHostTest {
protected:
    // Pool 0 is DefaultAppPool and pool 1 is Classic. Target maps case numbers 10 and 11 to them.
    ElementRef Pool(unsigned index) { return Item(Section(PoolsSection), index); }
    // The element a case reads from: sites 0 to 2, pools 10 and 11.
    ElementRef Target(unsigned which) { return which >= 10 ? Pool(which - 10) : Site(which); }
};

// ---------------------------------------------------------------------------------------------------
// Values that are found

struct ReadCase {
    const char* what;
    unsigned target;
    const char16_t* path;
    bool asString;
    win::VARTYPE type;
    const char16_t* text;  // the value as text; null where only the type is fixed
    const char16_t* elementName;
};

class ReadTest : public PropertyTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTest, GivesTheValueAndRecordsTryAndFound) {
    const ReadCase& c = GetParam();
    const ElementRef element = Target(c.target);
    // Cleared after Target so that the lookups made to reach the element leave nothing in the
    // trail.
    browse::ClearMessageTrailForTesting();

    const Value value(GetPropertyValue(element, c.path, c.asString));

    // ASSERT because the text and the Found entry below only make sense once the type matches.
    ASSERT_EQ(value->vt, c.type);
    const WideString text = VariantToText(*value);
    if (c.text) {
        EXPECT_EQ(text, c.text);
    }
    EXPECT_THAT(MessageTrail(), ElementsAre(Info(c.path, c.elementName), Found(c.path, c.type, text)));
}

// Without asString the host's own type comes back: VT_UI4 for id, VT_BOOL for serverAutoStart and
// VT_I4 for the pipeline enumeration, whose "Classic" reads as 1. With asString every case gives
// VT_BSTR. The third site's id 3000000000 is still VT_UI4, above the signed 32-bit range.
INSTANTIATE_TEST_SUITE_P(
    Properties, ReadTest,
    testing::Values(ReadCase{"String", 0, u"name", false, win::VT_BSTR, u"Default Web Site", u"site"},
                    ReadCase{"StringForm", 0, u"name", true, win::VT_BSTR, u"Default Web Site", u"site"},
                    ReadCase{"Unsigned", 0, u"id", false, win::VT_UI4, u"1", u"site"},
                    ReadCase{"UnsignedAsString", 0, u"id", true, win::VT_BSTR, u"1", u"site"},
                    ReadCase{"LargeUnsigned", 2, u"id", false, win::VT_UI4, u"3000000000", u"site"},
                    ReadCase{"LeadingSlash", 0, u"/id", false, win::VT_UI4, u"1", u"site"},
                    ReadCase{"Boolean", 1, u"serverAutoStart", false, win::VT_BOOL, nullptr, u"site"},
                    ReadCase{"BooleanAsString", 1, u"serverAutoStart", true, win::VT_BSTR, u"false", u"site"},
                    ReadCase{"RuntimeState", 0, u"state", true, win::VT_BSTR, u"Started", u"site"},
                    ReadCase{"StoppedState", 1, u"state", true, win::VT_BSTR, u"Stopped", u"site"},
                    // The trail names the element the walk started from, not the one that holds the property.
                    ReadCase{"BelowChildren", 0, u"ftpServer/security/ssl/controlChannelPolicy", false, win::VT_BSTR,
                             u"SslAllow", u"site"},
                    ReadCase{"EmptyInnerSegment", 0, u"ftpServer//security/ssl/controlChannelPolicy", true,
                             win::VT_BSTR, u"SslAllow", u"site"},
                    ReadCase{"Enumeration", 11, u"managedPipelineMode", false, win::VT_I4, u"1", u"add"},
                    ReadCase{"EnumerationAsString", 11, u"managedPipelineMode", true, win::VT_BSTR, u"Classic", u"add"},
                    ReadCase{"PoolString", 10, u"managedRuntimeVersion", true, win::VT_BSTR, u"v4.0", u"add"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PropertyTest, StringFormIsCopiedByteForByte) {
    const ElementRef site = Site(2);
    // 7 UTF-16 units, 14 bytes: the emoji takes a surrogate pair, and both forms must keep every
    // unit.
    const WideString expected = u"Caf\u00E9 \U0001F600";
    for (bool asString : {false, true}) {
        const Value value(GetPropertyValue(site, u"name", asString));
        ASSERT_EQ(value->vt, win::VT_BSTR);
        ASSERT_EQ(win::SysStringByteLen(value->bstrVal), expected.size() * sizeof(char16_t));
        EXPECT_EQ(WideString(value->bstrVal, win::SysStringLen(value->bstrVal)), expected);
    }
}

// ---------------------------------------------------------------------------------------------------
// Values that are not there

struct AbsentCase {
    const char* what;
    const char16_t* path;
    const char16_t* refusedChild;  // the child step the host refused, null when none was
};

class AbsentTest : public PropertyTest, public testing::WithParamInterface<AbsentCase> {};

TEST_P(AbsentTest, GivesNullValueAndNoException) {
    const AbsentCase& c = GetParam();
    const ElementRef site = Site();
    // Every absent path gives VT_NULL in both forms without raising. Only a refused child step
    // adds an entry after the Info one.
    for (bool asString : {false, true}) {
        browse::ClearMessageTrailForTesting();
        const Value value(GetPropertyValue(site, c.path, asString));
        EXPECT_EQ(value->vt, win::VT_NULL) << "asString " << asString;
        std::vector<WideString> trail{Info(c.path, u"site")};
        if (c.refusedChild) trail.push_back(NotFound(c.refusedChild));
        EXPECT_EQ(MessageTrail(), trail) << "asString " << asString;
    }
}

// "name/" treats name as a child to step into, and the host refuses it. "bindings/" reaches
// bindings and asks for a property with an empty name, which is absent without a message. Both "/"
// and "" leave just the Info entry.
INSTANTIATE_TEST_SUITE_P(Paths, AbsentTest,
                         testing::Values(AbsentCase{"UnknownName", u"nosuch", nullptr},
                                         AbsentCase{"OtherCase", u"Name", nullptr},
                                         AbsentCase{"UnknownChild", u"nosuch/name", u"nosuch"},
                                         AbsentCase{"TrailingSlashStepsToChild", u"name/", u"name"},
                                         AbsentCase{"EmptyNameBelowChild", u"bindings/", nullptr},
                                         AbsentCase{"LoneSlash", u"/", nullptr}, AbsentCase{"EmptyPath", u"", nullptr}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(PropertyTest, InnerSegmentRefusedRecordsTheWalksMessages) {
    const ElementRef site = Site();
    const Value value(GetPropertyValue(site, u"ftpServer/nosuch/ssl/controlChannelPolicy", false));
    EXPECT_EQ(value->vt, win::VT_NULL);
    // Each inner segment is its own one-step walk, so the refused one is a last segment there.
    EXPECT_THAT(MessageTrail(),
                ElementsAre(Info(u"ftpServer/nosuch/ssl/controlChannelPolicy", u"site"), NotFound(u"nosuch")));
}

// A null element gives VT_NULL before any entry is recorded.
TEST_F(PropertyTest, NullElementGivesNullValueAndRecordsNothing) {
    for (bool asString : {false, true}) {
        const Value value(GetPropertyValue(nullptr, u"name", asString));
        EXPECT_EQ(value->vt, win::VT_NULL);
    }
    EXPECT_THAT(MessageTrail(), IsEmpty());
}

TEST_F(PropertyTest, NullValueIsMadeNullAgainOnEveryCall) {
    // NullValue is made writable and spoiled. The next call must still return VT_NULL and leave
    // NullValue VT_NULL again.
    const_cast<win::VARIANT&>(NullValue()).vt = win::VT_EMPTY;
    const Value value(GetPropertyValue(nullptr, u"name", false));
    EXPECT_EQ(value->vt, win::VT_NULL);
    EXPECT_EQ(NullValue().vt, win::VT_NULL);
}

// ---------------------------------------------------------------------------------------------------
// The configuration system's failures, through the host's seams

struct ReadFailureCase {
    const char* what;
    seams::FaultSite& fault;
    FaultMode mode;
    bool asString;
    win::VARTYPE type;
};

class ReadFailureTest : public PropertyTest, public testing::WithParamInterface<ReadFailureCase> {};

TEST_P(ReadFailureTest, GivesAnEmptyValueAndRecordsIt) {
    const ReadFailureCase& c = GetParam();
    const ElementRef site = Site();
    // Only the first call of the seam misbehaves, which is the read of the name property's value.
    ArmFault(c.fault, 1, c.mode);

    const Value value(GetPropertyValue(site, u"name", c.asString));

    ASSERT_EQ(value->vt, c.type);
    // The null string becomes an empty one in the caller's copy, as VariantCopy makes it.
    if (c.type == win::VT_BSTR) {
        EXPECT_EQ(win::SysStringLen(value->bstrVal), 0u);
    }
    // The read still counts as found, with empty text in the Found entry.
    EXPECT_THAT(MessageTrail(), ElementsAre(Info(u"name", u"site"), Found(u"name", c.type, u"")));
}

INSTANTIATE_TEST_SUITE_P(Seams, ReadFailureTest,
                         testing::Values(ReadFailureCase{"ValueFails", confighost::faults::GetValue, FaultMode::Fail,
                                                         false, win::VT_EMPTY},
                                         ReadFailureCase{"ValueGivesNothing", confighost::faults::GetValue,
                                                         FaultMode::SucceedEmpty, false, win::VT_EMPTY},
                                         ReadFailureCase{"StringFails", confighost::faults::GetStringValue,
                                                         FaultMode::Fail, true, win::VT_BSTR},
                                         ReadFailureCase{"StringGivesNothing", confighost::faults::GetStringValue,
                                                         FaultMode::SucceedEmpty, true, win::VT_BSTR}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(PropertyTest, RefusedPropertyIsNullValue) {
    const ElementRef site = Site();
    // A refused property lookup is treated as absence: VT_NULL and only the Info entry, with no
    // Found.
    ArmFault(confighost::faults::GetPropertyByName);
    const Value value(GetPropertyValue(site, u"name", false));
    EXPECT_EQ(value->vt, win::VT_NULL);
    EXPECT_THAT(MessageTrail(), ElementsAre(Info(u"name", u"site")));
}

TEST_F(PropertyTest, PropertyLookupThatGivesNothingRaisesPointerError) {
    const ElementRef site = Site();
    for (bool asString : {false, true}) {
        browse::ClearMessageTrailForTesting();
        // Unlike a refusal, a lookup that succeeds without a property raises E_POINTER in both
        // forms, after the Info entry.
        ArmFault(confighost::faults::GetPropertyByName, 1, FaultMode::SucceedEmpty);
        EXPECT_EQ(ComErrorOf([&] { GetPropertyValue(site, u"ftpServer/security/ssl/controlChannelPolicy", asString); }),
                  win::E_POINTER);
        EXPECT_THAT(MessageTrail(), ElementsAre(Info(u"ftpServer/security/ssl/controlChannelPolicy", u"site")));
    }
}

TEST_F(PropertyTest, UnreadableElementNameLeavesItEmptyInTheTrail) {
    const ElementRef site = Site();
    // The element's name is only used for the trail: an unreadable one leaves it empty, and the
    // value is still read.
    ArmFault(confighost::faults::ElementGetName);
    const Value value(GetPropertyValue(site, u"id", false));
    EXPECT_EQ(value->vt, win::VT_UI4);
    EXPECT_THAT(MessageTrail(), ElementsAre(Info(u"id", u""), Found(u"id", win::VT_UI4, u"1")));
}

TEST_F(PropertyTest, ValueWithoutTextFormRaisesAtlExceptionAfterTheTry) {
    const ElementRef site = Site();
    // Reading id as VT_UI4 needs a coercion to produce its text. With the coercion failing, the
    // raise comes after the Info entry but before the Found one.
    ArmFault(win::posix::faults::VariantChangeType, 0);
    try {
        GetPropertyValue(site, u"id", false);
        ADD_FAILURE() << "no CAtlException was raised";
    } catch (const win::CAtlException& error) {
        EXPECT_TRUE(win::FAILED(error.m_hr));
    }
    EXPECT_THAT(MessageTrail(), ElementsAre(Info(u"id", u"site")));
}

TEST_F(PropertyTest, CopyThatCannotBeMadeRaisesComError) {
    const ElementRef site = Site();
    ArmFault(win::posix::faults::VariantCopy, 0);
    // The copy handed to the caller is the last step: both messages are already there.
    EXPECT_TRUE(win::FAILED(ComErrorOf([&] { GetPropertyValue(site, u"name", true); })));
    EXPECT_THAT(MessageTrail(), ElementsAre(Info(u"name", u"site"), Found(u"name", win::VT_BSTR, u"Default Web Site")));
    // A null answer is a copy as well.
    EXPECT_TRUE(win::FAILED(ComErrorOf([&] { GetPropertyValue(nullptr, u"name", true); })));
}

// Every BSTR of a read, the layer's own and the host's, made to fail in turn: each failure either
// leaves a value or raises E_OUTOFMEMORY, and nothing is left behind.
TEST_F(PropertyTest, EachBstrAllocationFailureIsHandled) {
    const ElementRef site = Site();
    // Taken after Site() so that only objects made by the reads are compared.
    const long live = confighost::LiveObjectCount();
    for (bool asString : {false, true}) {
        bool raised = false;
        // Arms the nth BSTR allocation on each pass. A pass that made fewer than nth allocations
        // ends the loop, by which point each allocation has failed once. raised checks that at
        // least one failure came out as _com_error.
        for (unsigned nth = 1;; ++nth) {
            seams::ResetFaults();
            ArmFault(win::posix::faults::BstrAlloc, nth);
            try {
                const Value value(GetPropertyValue(site, u"ftpServer/security/ssl/controlChannelPolicy", asString));
            } catch (const win::_com_error& error) {
                EXPECT_EQ(error.Error(), win::E_OUTOFMEMORY) << "allocation " << nth;
                raised = true;
            } catch (const win::CAtlException& error) {
                EXPECT_EQ(error.m_hr, win::E_OUTOFMEMORY) << "allocation " << nth;
            }
            EXPECT_EQ(confighost::LiveObjectCount(), live) << "allocation " << nth;
            if (seams::CallCount(win::posix::faults::BstrAlloc) < nth) break;
        }
        EXPECT_TRUE(raised) << "asString " << asString;
    }
}

// Every failable call of a read made to fail in turn: whatever happens, every reference is released.
TEST_F(PropertyTest, EveryFailingCallReleasesEverything) {
    const ElementRef site = Site();
    const long live = confighost::LiveObjectCount();
    for (bool asString : {false, true}) {
        for (unsigned long long nth = 1;; ++nth) {
            seams::ResetFaults();
            // Fails whichever failable call, across all seams, comes nth. The loop ends once a
            // read makes fewer than nth such calls.
            seams::ArmNthFailableCall(nth);
            try {
                const Value value(GetPropertyValue(site, u"ftpServer/security/ssl/controlChannelPolicy", asString));
            } catch (const win::_com_error&) {
            } catch (const win::CAtlException&) {
            }
            EXPECT_EQ(confighost::LiveObjectCount(), live) << "failing call " << nth;
            if (seams::FailableCallCount() < nth) break;
        }
    }
}

TEST_F(PropertyTest, PropertyNameThatCannotBeAllocatedRaisesOutOfMemory) {
    const ElementRef site = Site();
    ArmFault(win::posix::faults::BstrAlloc, 0);
    // The first allocation of the read is the property name's, so the read raises before any
    // message is recorded.
    EXPECT_EQ(ComErrorOf([&] { GetPropertyValue(site, u"name", false); }), win::E_OUTOFMEMORY);
}

// ---------------------------------------------------------------------------------------------------
// Conversions

using MakeValue = std::function<void(win::UniqueVariant&)>;

MakeValue Typed(win::VARTYPE type, std::int64_t number) {
    return [=](win::UniqueVariant& value) {
        win::VARIANT& out = *value.Put();
        out.vt = type;
        // Zeroes the widest member first so that the narrower one written after it leaves no stray
        // bytes. VT_EMPTY and VT_NULL keep only the tag and zero.
        out.llVal = 0;
        if (type == win::VT_UI4) out.ulVal = static_cast<win::ULONG>(number);
        if (type == win::VT_UINT) out.uintVal = static_cast<win::UINT>(number);
        if (type == win::VT_INT) out.intVal = static_cast<win::INT>(number);
        if (type == win::VT_I4) out.lVal = static_cast<win::LONG>(number);
    };
}

MakeValue Text(std::u16string_view text) {
    // The lambda keeps only the view. The literals passed here have static storage, so the view
    // stays valid.
    return [text](win::UniqueVariant& value) { SetBstr(value, text); };
}

// A VT_BSTR without a string, which reads as empty text.
void NullBstr(win::UniqueVariant& value) {
    // A BSTR with no string, which reads as empty text.
    win::VARIANT& out = *value.Put();
    out.vt = win::VT_BSTR;
    out.bstrVal = nullptr;
}

struct IntCase {
    const char* what;
    MakeValue make;
    std::int32_t number;
    // Any other HRESULT must be raised as a _com_error.
    win::HRESULT hr;  // S_OK: converts to `number`
};

class VariantToIntTest : public testing::TestWithParam<IntCase> {};

TEST_P(VariantToIntTest, ConvertsOrRaisesComError) {
    win::UniqueVariant value;
    GetParam().make(value);
    if (GetParam().hr == win::S_OK) {
        EXPECT_EQ(VariantToInt(value.Get()), GetParam().number);
    } else {
        EXPECT_EQ(ComErrorOf([&] { VariantToInt(value.Get()); }), GetParam().hr);
    }
}

// VT_UI4 and VT_UINT values up to 2147483647 convert. 2147483648 and above raise DISP_E_OVERFLOW.
// VT_EMPTY gives 0, while VT_NULL and non-numeric text raise DISP_E_TYPEMISMATCH.
INSTANTIATE_TEST_SUITE_P(
    Values, VariantToIntTest,
    testing::Values(IntCase{"Int", Typed(win::VT_INT, -7), -7, win::S_OK}, IntCase{"Text", Text(u"42"), 42, win::S_OK},
                    IntCase{"Unsigned", Typed(win::VT_UI4, 19), 19, win::S_OK},
                    IntCase{"LargestUnsigned", Typed(win::VT_UI4, 2147483647), 2147483647, win::S_OK},
                    IntCase{"Signed", Typed(win::VT_I4, -5), -5, win::S_OK},
                    IntCase{"Empty", Typed(win::VT_EMPTY, 0), 0, win::S_OK},
                    IntCase{"Null", Typed(win::VT_NULL, 0), 0, win::DISP_E_TYPEMISMATCH},
                    IntCase{"UnsignedOverflow", Typed(win::VT_UI4, 2147483648), 0, win::DISP_E_OVERFLOW},
                    IntCase{"LargestUnsignedOverflow", Typed(win::VT_UI4, 4294967295), 0, win::DISP_E_OVERFLOW},
                    IntCase{"UnsignedIntOverflow", Typed(win::VT_UINT, 2147483648), 0, win::DISP_E_OVERFLOW},
                    IntCase{"UnsignedInt", Typed(win::VT_UINT, 2147483647), 2147483647, win::S_OK},
                    IntCase{"NotANumber", Text(u"abc"), 0, win::DISP_E_TYPEMISMATCH}),
    [](const auto& info) { return std::string(info.param.what); });

class ConversionSeamTest : public testing::Test {
protected:
    void SetUp() override { seams::ResetFaults(); }
    void TearDown() override { seams::ResetFaults(); }
};

TEST_F(ConversionSeamTest, IntIsTakenWithoutCoercion) {
    win::UniqueVariant value;
    Typed(win::VT_INT, 1234)(value);
    // The coercion seam is armed, yet a VT_INT is read without calling it, so its call count stays
    // 0.
    seams::ArmFault(win::posix::faults::VariantChangeType, 0);
    EXPECT_EQ(VariantToInt(value.Get()), 1234);
    EXPECT_EQ(seams::CallCount(win::posix::faults::VariantChangeType), 0u);
}

// Some OLE Automations (Wine's) cast an unsigned value above the signed range to a negative VT_INT, so
// such a value never reaches the coercion; one that fits is coerced, as it always was.
TEST_F(ConversionSeamTest, UnsignedAboveTheSignedRangeIsRefusedBeforeTheCoercion) {
    win::UniqueVariant above;
    Typed(win::VT_UI4, 2147483648)(above);
    // 2147483648 is refused before any coercion: the coercion's call count stays 0.
    EXPECT_EQ(ComErrorOf([&] { VariantToInt(above.Get()); }), win::DISP_E_OVERFLOW);
    EXPECT_EQ(seams::CallCount(win::posix::faults::VariantChangeType), 0u);
    win::UniqueVariant fits;
    Typed(win::VT_UI4, 2147483647)(fits);
    EXPECT_EQ(VariantToInt(fits.Get()), 2147483647);
    // A value that fits goes through exactly one coercion.
    EXPECT_EQ(seams::CallCount(win::posix::faults::VariantChangeType), 1u);
}

TEST_F(ConversionSeamTest, FailedCoercionRaisesItsHresult) {
    win::UniqueVariant value;
    SetBstr(value, u"42");
    seams::ArmFault(win::posix::faults::VariantChangeType, 0);
    // The same coercion failure surfaces as a _com_error from VariantToInt and as a CAtlException
    // from VariantToText.
    EXPECT_TRUE(win::FAILED(ComErrorOf([&] { VariantToInt(value.Get()); })));
    try {
        VariantToText(value.Get());
        ADD_FAILURE() << "no CAtlException was raised";
    } catch (const win::CAtlException& error) {
        EXPECT_TRUE(win::FAILED(error.m_hr));
    }
}

struct TextCase {
    const char* what;
    MakeValue make;
    const char16_t* text;  // null: raises CAtlException with DISP_E_TYPEMISMATCH
};

class VariantToTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(VariantToTextTest, ConvertsOrRaisesAtlException) {
    win::UniqueVariant value;
    GetParam().make(value);
    if (GetParam().text) {
        EXPECT_EQ(VariantToText(value.Get()), GetParam().text);
        return;
    }
    try {
        VariantToText(value.Get());
        ADD_FAILURE() << "no CAtlException was raised";
    } catch (const win::CAtlException& error) {
        EXPECT_EQ(error.m_hr, win::DISP_E_TYPEMISMATCH);
    }
}

// Text stops at the first NUL, so "ab\0cd" gives "ab". A null BSTR and VT_EMPTY both give empty
// text, 4000000000 prints unsigned, and VT_NULL raises.
INSTANTIATE_TEST_SUITE_P(Values, VariantToTextTest,
                         testing::Values(TextCase{"Empty", Typed(win::VT_EMPTY, 0), u""},
                                         TextCase{"Text", Text(u"abc"), u"abc"}, TextCase{"NullString", NullBstr, u""},
                                         TextCase{"EndsAtFirstNul", Text(std::u16string_view(u"ab\0cd", 5)), u"ab"},
                                         TextCase{"Unsigned", Typed(win::VT_UI4, 4000000000), u"4000000000"},
                                         TextCase{"NegativeInt", Typed(win::VT_INT, -3), u"-3"},
                                         TextCase{"Null", Typed(win::VT_NULL, 0), nullptr}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace apphosttest
