// VariantChangeType: the standard OLE coercions among empty, null, booleans, the integer types and
// strings, with the failures the agent relies on (a null or a text that is not a number does not
// convert, a value out of the target's range overflows).
#include <gtest/gtest.h>

#include <string>

#include "platform/Holders.h"
#include "platform/OleAut32.h"
#include "platform/Utf.h"
#include "platform/posix/Faults.h"
#include "seams/FaultSite.h"

namespace {

using namespace win;

struct Source {
    VARTYPE vt;
    long long number;
    const char16_t* text;
};

Source Empty() {
    return {VT_EMPTY, 0, nullptr};
}
Source Null() {
    return {VT_NULL, 0, nullptr};
}
Source Bool(long long value) {
    return {VT_BOOL, value, nullptr};
}
Source I4(long long value) {
    return {VT_I4, value, nullptr};
}
Source Int(long long value) {
    return {VT_INT, value, nullptr};
}
Source UI4(long long value) {
    return {VT_UI4, value, nullptr};
}
Source Text(const char16_t* text) {
    return {VT_BSTR, 0, text};
}

void Fill(const Source& source, VARIANT& value) {
    VariantInit(&value);
    value.vt = source.vt;
    switch (source.vt) {
        case VT_BOOL:
            value.boolVal = static_cast<VARIANT_BOOL>(source.number);
            break;
        case VT_I4:
            value.lVal = static_cast<LONG>(source.number);
            break;
        case VT_INT:
            value.intVal = static_cast<INT>(source.number);
            break;
        case VT_UI4:
            value.ulVal = static_cast<ULONG>(source.number);
            break;
        case VT_BSTR:
            value.bstrVal = source.text ? SysAllocString(source.text) : nullptr;
            break;
        default:
            break;
    }
}

// A value as "TYPE value", so that a table can say what it expects in one string.
std::string Describe(const VARIANT& value) {
    switch (value.vt) {
        case VT_EMPTY:
            return "EMPTY";
        case VT_NULL:
            return "NULL";
        case VT_BOOL:
            return "BOOL " + std::to_string(value.boolVal);
        case VT_I4:
            return "I4 " + std::to_string(value.lVal);
        case VT_INT:
            return "INT " + std::to_string(value.intVal);
        case VT_UI4:
            return "UI4 " + std::to_string(value.ulVal);
        case VT_BSTR:
            if (value.bstrVal == nullptr) return "BSTR(null)";
            return "BSTR '" + Utf16ToUtf8(std::u16string_view(value.bstrVal, SysStringLen(value.bstrVal))) + "'";
        default:
            return "vt " + std::to_string(value.vt);
    }
}

struct Coercion {
    Source source;
    VARTYPE target;
    HRESULT expected;
    const char* result;  // Describe() of the result when the coercion succeeds
};

std::string Name(const Coercion& c) {
    UniqueVariant source;
    Fill(c.source, source.Get());
    return Describe(source.Get()) + " -> vt " + std::to_string(c.target);
}

void PrintTo(const Coercion& c, std::ostream* os) {
    *os << Name(c);
}

class OleChangeTypeTable : public ::testing::TestWithParam<Coercion> {
protected:
    void SetUp() override { seams::ResetFaults(); }
};

TEST_P(OleChangeTypeTable, CoercesAsOleDoes) {
    const Coercion& c = GetParam();
    UniqueVariant source;
    Fill(c.source, source.Get());
    UniqueVariant result;
    const HRESULT hr = VariantChangeType(&result.Get(), &source.Get(), 0, c.target);
    EXPECT_EQ(hr, c.expected) << Name(c);
    const std::string expected = SUCCEEDED(c.expected) ? c.result : "EMPTY";
    EXPECT_EQ(Describe(result.Get()), expected) << Name(c);
}

constexpr HRESULT kMismatch = DISP_E_TYPEMISMATCH;
constexpr HRESULT kOverflow = DISP_E_OVERFLOW;

const Coercion kCoercions[] = {
    // Empty reads as nothing: 0, FALSE, the empty string.
    {Empty(), VT_BSTR, S_OK, "BSTR ''"},
    {Empty(), VT_I4, S_OK, "I4 0"},
    {Empty(), VT_UI4, S_OK, "UI4 0"},
    {Empty(), VT_INT, S_OK, "INT 0"},
    {Empty(), VT_BOOL, S_OK, "BOOL 0"},
    {Empty(), VT_NULL, S_OK, "NULL"},
    {Empty(), VT_EMPTY, S_OK, "EMPTY"},
    // Null becomes nothing but null.
    {Null(), VT_BSTR, kMismatch, ""},
    {Null(), VT_I4, kMismatch, ""},
    {Null(), VT_INT, kMismatch, ""},
    {Null(), VT_UI4, kMismatch, ""},
    {Null(), VT_BOOL, kMismatch, ""},
    {Null(), VT_EMPTY, kMismatch, ""},
    {Null(), VT_NULL, S_OK, "NULL"},
    // Anything else can be emptied or nulled.
    {Text(u"abc"), VT_EMPTY, S_OK, "EMPTY"},
    {I4(5), VT_NULL, S_OK, "NULL"},
    // Booleans are -1 and 0, also as text (OLE says "True" only when asked for with a flag).
    {Bool(-1), VT_BSTR, S_OK, "BSTR '-1'"},
    {Bool(0), VT_BSTR, S_OK, "BSTR '0'"},
    {Bool(-1), VT_I4, S_OK, "I4 -1"},
    {Bool(-1), VT_INT, S_OK, "INT -1"},
    {Bool(-1), VT_UI4, S_OK, "UI4 4294967295"},
    {Bool(0), VT_UI4, S_OK, "UI4 0"},
    // Integers to text and to each other, with their ranges.
    {I4(0), VT_BSTR, S_OK, "BSTR '0'"},
    {I4(-2147483648LL), VT_BSTR, S_OK, "BSTR '-2147483648'"},
    {Int(2147483647), VT_BSTR, S_OK, "BSTR '2147483647'"},
    {UI4(4294967295LL), VT_BSTR, S_OK, "BSTR '4294967295'"},
    {I4(7), VT_INT, S_OK, "INT 7"},
    {Int(-7), VT_I4, S_OK, "I4 -7"},
    {UI4(1), VT_INT, S_OK, "INT 1"},
    {UI4(2147483647), VT_INT, S_OK, "INT 2147483647"},
    {UI4(2147483648LL), VT_INT, kOverflow, ""},
    {UI4(4294967295LL), VT_INT, kOverflow, ""},
    {UI4(2147483648LL), VT_I4, kOverflow, ""},
    {I4(-1), VT_UI4, kOverflow, ""},
    {Int(-2147483648LL), VT_UI4, kOverflow, ""},
    {I4(2147483647), VT_UI4, S_OK, "UI4 2147483647"},
    {I4(7), VT_BOOL, S_OK, "BOOL -1"},
    {UI4(0), VT_BOOL, S_OK, "BOOL 0"},
    // Texts that are numbers.
    {Text(u"42"), VT_INT, S_OK, "INT 42"},
    {Text(u" 42 "), VT_I4, S_OK, "I4 42"},
    {Text(u"\t3\n"), VT_I4, S_OK, "I4 3"},
    {Text(u"+7"), VT_UI4, S_OK, "UI4 7"},
    {Text(u"-5"), VT_INT, S_OK, "INT -5"},
    {Text(u"00012"), VT_I4, S_OK, "I4 12"},
    {Text(u"1,000"), VT_I4, S_OK, "I4 1000"},
    {Text(u"1e3"), VT_I4, S_OK, "I4 1000"},
    {Text(u"1.5e1"), VT_I4, S_OK, "I4 15"},
    {Text(u"&H10"), VT_I4, S_OK, "I4 16"},
    {Text(u"&O17"), VT_I4, S_OK, "I4 15"},
    {Text(u"&HFFFFFFFF"), VT_INT, S_OK, "INT -1"},
    {Text(u"&HFFFFFFFF"), VT_UI4, S_OK, "UI4 4294967295"},
    {Text(u"(5)"), VT_I4, S_OK, "I4 -5"},
    {Text(u"5-"), VT_I4, S_OK, "I4 -5"},
    {Text(u"$5"), VT_I4, S_OK, "I4 5"},
    // Rounding goes half to even.
    {Text(u"1.5"), VT_I4, S_OK, "I4 2"},
    {Text(u"2.5"), VT_I4, S_OK, "I4 2"},
    {Text(u"2.51"), VT_I4, S_OK, "I4 3"},
    {Text(u"-1.5"), VT_I4, S_OK, "I4 -2"},
    {Text(u"0.4"), VT_I4, S_OK, "I4 0"},
    {Text(u".5"), VT_I4, S_OK, "I4 0"},
    // Range limits of text.
    {Text(u"2147483647"), VT_INT, S_OK, "INT 2147483647"},
    {Text(u"2147483648"), VT_INT, kOverflow, ""},
    {Text(u"-2147483648"), VT_I4, S_OK, "I4 -2147483648"},
    {Text(u"-2147483649"), VT_I4, kOverflow, ""},
    {Text(u"4294967295"), VT_UI4, S_OK, "UI4 4294967295"},
    {Text(u"4294967296"), VT_UI4, kOverflow, ""},
    {Text(u"-1"), VT_UI4, kOverflow, ""},
    {Text(u"-0"), VT_UI4, S_OK, "UI4 0"},
    {Text(u"99999999999999999999999"), VT_I4, kOverflow, ""},
    {Text(u"1e400"), VT_INT, kOverflow, ""},
    {Text(u"1e-400"), VT_INT, S_OK, "INT 0"},
    {Text(u"&H100000000"), VT_UI4, kOverflow, ""},
    // Texts that are not numbers.
    {Text(u""), VT_I4, kMismatch, ""},
    {Text(u"  "), VT_I4, kMismatch, ""},
    {Text(nullptr), VT_INT, kMismatch, ""},
    {Text(u"abc"), VT_INT, kMismatch, ""},
    {Text(u"12abc"), VT_INT, kMismatch, ""},
    {Text(u"0x10"), VT_I4, kMismatch, ""},
    {Text(u"1 2"), VT_I4, kMismatch, ""},
    {Text(u"--5"), VT_I4, kMismatch, ""},
    {Text(u",5"), VT_I4, kMismatch, ""},
    {Text(u"1e"), VT_I4, kMismatch, ""},
    {Text(u"&H"), VT_I4, kMismatch, ""},
    {Text(u"True"), VT_I4, kMismatch, ""},
    // Texts as booleans: the words in any letter case, or any number.
    {Text(u"True"), VT_BOOL, S_OK, "BOOL -1"},
    {Text(u"false"), VT_BOOL, S_OK, "BOOL 0"},
    {Text(u"#TRUE#"), VT_BOOL, S_OK, "BOOL -1"},
    {Text(u"0"), VT_BOOL, S_OK, "BOOL 0"},
    {Text(u"0.4"), VT_BOOL, S_OK, "BOOL -1"},
    {Text(u"4294967296"), VT_BOOL, S_OK, "BOOL -1"},
    {Text(u"Yes"), VT_BOOL, kMismatch, ""},
    {Text(u""), VT_BOOL, kMismatch, ""},
    // Text to text is a copy; a null string becomes an empty one.
    {Text(u"abc"), VT_BSTR, S_OK, "BSTR 'abc'"},
    {Text(nullptr), VT_BSTR, S_OK, "BSTR ''"},
};

INSTANTIATE_TEST_SUITE_P(Coercions, OleChangeTypeTable, ::testing::ValuesIn(kCoercions));

class OleChangeTypeTest : public ::testing::Test {
protected:
    void SetUp() override { seams::ResetFaults(); }
    void TearDown() override { seams::ResetFaults(); }
};

TEST_F(OleChangeTypeTest, TextIsReadUpToItsFirstNul) {
    UniqueVariant source;
    source.Get().vt = VT_BSTR;
    source.Get().bstrVal = SysAllocStringByteLen(reinterpret_cast<const char*>(u"12\0x34"), 6 * sizeof(char16_t));
    UniqueVariant result;
    ASSERT_EQ(VariantChangeType(&result.Get(), &source.Get(), 0, VT_I4), S_OK);
    EXPECT_EQ(result.Get().lVal, 12);
}

TEST_F(OleChangeTypeTest, SameTypeGivesADeepCopy) {
    UniqueVariant source;
    Fill(Text(u"abc"), source.Get());
    UniqueVariant result;
    ASSERT_EQ(VariantChangeType(&result.Get(), &source.Get(), 0, VT_BSTR), S_OK);
    EXPECT_NE(result.Get().bstrVal, source.Get().bstrVal);
    EXPECT_EQ(std::u16string(result.Get().bstrVal), u"abc");
}

TEST_F(OleChangeTypeTest, ConvertsInPlace) {
    UniqueVariant value;
    Fill(Text(u"17"), value.Get());
    ASSERT_EQ(VariantChangeType(&value.Get(), &value.Get(), 0, VT_INT), S_OK);
    EXPECT_EQ(Describe(value.Get()), "INT 17");
    ASSERT_EQ(VariantChangeType(&value.Get(), &value.Get(), 0, VT_BSTR), S_OK);
    EXPECT_EQ(Describe(value.Get()), "BSTR '17'");
}

TEST_F(OleChangeTypeTest, SuccessReplacesWhatTheDestinationHeld) {
    UniqueVariant destination;
    Fill(Text(u"old"), destination.Get());
    UniqueVariant source;
    Fill(I4(5), source.Get());
    ASSERT_EQ(VariantChangeType(&destination.Get(), &source.Get(), 0, VT_BSTR), S_OK);
    EXPECT_EQ(Describe(destination.Get()), "BSTR '5'");
}

TEST_F(OleChangeTypeTest, FailureLeavesTheDestinationAsItWas) {
    UniqueVariant destination;
    Fill(Text(u"old"), destination.Get());
    UniqueVariant source;
    Fill(UI4(3000000000LL), source.Get());
    EXPECT_EQ(VariantChangeType(&destination.Get(), &source.Get(), 0, VT_INT), DISP_E_OVERFLOW);
    EXPECT_EQ(Describe(destination.Get()), "BSTR 'old'");
}

TEST_F(OleChangeTypeTest, UnknownTypeCodesAreRefused) {
    UniqueVariant source;
    Fill(I4(1), source.Get());
    UniqueVariant result;
    EXPECT_EQ(VariantChangeType(&result.Get(), &source.Get(), 0, 0x7FFF), DISP_E_BADVARTYPE);
    VARIANT unknown;
    VariantInit(&unknown);
    unknown.vt = 0x7FFF;
    EXPECT_EQ(VariantChangeType(&result.Get(), &unknown, 0, VT_BSTR), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantChangeType(&result.Get(), &source.Get(), 0, VT_ERROR), DISP_E_TYPEMISMATCH);
}

// The coercion itself and the string it makes can both be refused their memory.
TEST_F(OleChangeTypeTest, AllocationFailureGivesOutOfMemoryAndKeepsTheDestination) {
    for (seams::FaultSite* fault : {&win::posix::faults::VariantChangeType, &win::posix::faults::BstrAlloc}) {
        UniqueVariant destination;
        Fill(I4(9), destination.Get());
        UniqueVariant source;
        Fill(I4(5), source.Get());
        seams::ArmFault(*fault, 1);
        EXPECT_EQ(VariantChangeType(&destination.Get(), &source.Get(), 0, VT_BSTR), E_OUTOFMEMORY);
        EXPECT_EQ(Describe(destination.Get()), "I4 9");
        seams::ResetFaults();
    }
}

}  // namespace
