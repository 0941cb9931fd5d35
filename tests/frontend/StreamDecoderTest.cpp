#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "frontend/decoder/StreamDecoder.h"
#include "support/WireText.h"

namespace browse::frontend {
namespace {

using wiretext::Bytes;
using wiretext::Record;
using wiretext::Stream;

const std::u16string PoolRecord = wiretext::Pool(u"DefaultAppPool", u"Started", u"v4.0", u"Integrated");
const std::u16string SiteRecord =
    wiretext::Site(u"1", u"Default Web Site", u"C:\\inetpub\\wwwroot", u"*:80:", u"*:443:", u"My\\AB12", u"2");
const std::u16string AppRecord =
    wiretext::Application(u"IIS://LocalHost/W3SVC/1/ROOT/api", u"Default Web Site/api", u"C:\\api", true);

struct StreamCase {
    const char* name;
    std::string bytes;
    std::optional<std::size_t> records;  // none: the stream is refused
    const char* errorMentions = "";
};

void PrintTo(const StreamCase& c, std::ostream* out) {
    *out << c.name;
}

class DecodeStreamCases : public testing::TestWithParam<StreamCase> {};

// The records of `bytes` fed to a StreamDecoder a byte at a time, as a pipe may hand them over; none
// when the stream is refused.
std::optional<std::vector<DecodedRecord>> DecodeByteByByte(std::string_view bytes) {
    std::vector<DecodedRecord> records;
    const StreamDecoder::RecordHandler keep = [&records](DecodedRecord&& record) { records.push_back(record); };
    StreamDecoder decoder;
    try {
        for (char byte : bytes) decoder.Feed(std::string_view(&byte, 1), keep);
        decoder.Finish(keep);
    } catch (const StreamDecodeError&) {
        return std::nullopt;
    }
    return records;
}

TEST_P(DecodeStreamCases, DecodesOrRefusesWithAOneLineReason) {
    const StreamCase& c = GetParam();
    const auto byteByByte = DecodeByteByByte(c.bytes);
    if (c.records) {
        EXPECT_EQ(DecodeStream(c.bytes).size(), *c.records);
        ASSERT_TRUE(byteByByte.has_value());
        EXPECT_EQ(*byteByByte, DecodeStream(c.bytes));
        return;
    }
    EXPECT_FALSE(byteByByte.has_value());
    try {
        DecodeStream(c.bytes);
        FAIL() << "the stream was decoded";
    } catch (const StreamDecodeError& error) {
        const std::string reason = error.what();
        EXPECT_NE(reason.find(c.errorMentions), std::string::npos) << reason;
        EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
    }
}

std::u16string WithSeparators(int count) {
    std::u16string text = u"3";
    for (int i = 0; i < count; ++i) text += u"\u0002x";
    return text;
}

// A record whose number and flag fields hold these texts, its texts and lists empty.
std::string Numbers(std::u16string_view kind, std::u16string_view id, std::u16string_view state,
                    std::u16string_view isApplication) {
    return Bytes(Record({kind, id, u"", u"", u"", u"", u"", u"", state, isApplication, u"", u"", u""}));
}

std::u16string PoolNamed(std::u16string_view name) {
    return wiretext::Pool(name, u"Started", u"v4.0", u"Classic");
}

INSTANTIATE_TEST_SUITE_P(
    Streams, DecodeStreamCases,
    testing::Values(
        StreamCase{"empty stream, no records", "", 0}, StreamCase{"one record", Bytes(PoolRecord), 1},
        StreamCase{"three records", Bytes(Stream({SiteRecord, AppRecord, PoolRecord})), 3},
        StreamCase{"odd byte count", Bytes(PoolRecord) + "x", std::nullopt, "odd number of bytes"},
        StreamCase{"a single byte", "2", std::nullopt, "odd number of bytes"},
        StreamCase{"11 field separators", Bytes(WithSeparators(11)), std::nullopt, "11 field separators"},
        StreamCase{"13 field separators", Bytes(WithSeparators(13)), std::nullopt, "13 field separators"},
        StreamCase{"12 separators in the second record only", Bytes(Stream({PoolRecord, WithSeparators(11)})),
                   std::nullopt, "record 2"},
        // Nothing is escaped: U+0001 inside a name ends the record there.
        StreamCase{"U+0001 inside a name", Bytes(PoolNamed(u"Split\u0001Pool")), std::nullopt,
                   "record 1 of the stream has 3 field separators"},
        StreamCase{"a separator alone", Bytes(u"\u0001"), std::nullopt, "record 1"},
        StreamCase{"a trailing record separator", Bytes(PoolRecord + u"\u0001"), std::nullopt,
                   "record 2 of the stream has 0 field separators"},
        StreamCase{"kind not a number", Numbers(u"x", u"-1", u"-1", u"false"), std::nullopt, "kind"},
        StreamCase{"id with a plus sign", Numbers(u"2", u"+1", u"-1", u"false"), std::nullopt, "id"},
        StreamCase{"empty state", Numbers(u"2", u"-1", u"", u"false"), std::nullopt, "state"},
        StreamCase{"id beyond 32 bits", Numbers(u"3", u"2147483648", u"-1", u"true"), std::nullopt, "32-bit"},
        StreamCase{"flag in another case", Numbers(u"2", u"-1", u"-1", u"False"), std::nullopt, "isApplication"},
        StreamCase{"control characters in a refused field stay out of the message",
                   Numbers(u"\n\u001b[2J", u"-1", u"-1", u"false"), std::nullopt, "\"??[2J\""}),
    [](const testing::TestParamInfo<StreamCase>& info) {
        std::string name;
        for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

struct CutCase {
    const char* name;
    std::string bytes;
    std::size_t records;  // handed over in all
    bool cut;             // the last record was cut off
};

void PrintTo(const CutCase& c, std::ostream* out) {
    *out << c.name;
}

class StreamCutShort : public testing::TestWithParam<CutCase> {};

// A writer stopped by a signal may leave its last record unfinished: that one is left out, and said to
// be, and every record before it counts.
TEST_P(StreamCutShort, KeepsTheWholeRecordsAndTellsOfTheCutOne) {
    const CutCase& c = GetParam();
    std::vector<DecodedRecord> records;
    StreamDecoder decoder;
    const StreamDecoder::RecordHandler keep = [&records](DecodedRecord&& record) { records.push_back(record); };
    decoder.Feed(c.bytes, keep);
    EXPECT_EQ(decoder.FinishCut(keep), !c.cut);
    EXPECT_EQ(records.size(), c.records);
    EXPECT_EQ(decoder.Records(), c.records);
}

const std::string TwoRecords = Bytes(Stream({SiteRecord, PoolRecord}));

INSTANTIATE_TEST_SUITE_P(
    Streams, StreamCutShort,
    testing::Values(CutCase{"nothing", "", 0, false}, CutCase{"whole", TwoRecords, 2, false},
                    CutCase{"after_a_separator", Bytes(SiteRecord + u"\u0001"), 1, false},
                    CutCase{"inside_the_last_record", TwoRecords.substr(0, Bytes(SiteRecord).size() + 12), 1, true},
                    CutCase{"inside_a_character", TwoRecords.substr(0, TwoRecords.size() - 1), 1, true},
                    CutCase{"inside_the_first_record", TwoRecords.substr(0, 9), 0, true}),
    [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST(DecodeStream, TheWorkedPoolRecordGivesEveryField) {
    const auto records = DecodeStream(Bytes(PoolRecord));
    ASSERT_EQ(records.size(), 1u);
    DecodedRecord expected;
    expected.kind = 2;
    expected.name = u"DefaultAppPool";
    expected.poolState = u"Started";
    expected.runtimeVersion = u"v4.0";
    expected.pipelineMode = u"Integrated";
    EXPECT_EQ(records[0], expected);
}

TEST(DecodeStream, ReadsTheBytesLittleEndian) {
    // "2", U+0002, "-", "1", ...: the first bytes the agent writes for a pool record.
    static constexpr char Wire[] =
        "2\0\2\0-\0"
        "1\0\2\0\2\0\2\0\2\0\2\0\2\0\2\0-\0"
        "1\0\2\0t\0r\0u\0e\0\2\0\2\0\2\0";
    const std::string bytes(Wire, sizeof Wire - 1);
    const auto records = DecodeStream(bytes);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, 2);
    EXPECT_EQ(records[0].id, -1);
    EXPECT_TRUE(records[0].isApplication);
}

TEST(DecodeStream, RecordsKeepStreamOrderAndTheirOwnFields) {
    const auto records = DecodeStream(Bytes(Stream({SiteRecord, AppRecord, PoolRecord})));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].kind, 3);
    EXPECT_EQ(records[0].id, 1);
    EXPECT_EQ(records[0].metabasePath, u"IIS://LocalHost/W3SVC/1/ROOT");
    EXPECT_EQ(records[0].physicalPath, u"C:\\inetpub\\wwwroot");
    EXPECT_EQ(records[0].state, 2);
    EXPECT_EQ(records[1].name, u"Default Web Site/api");
    EXPECT_TRUE(records[1].isApplication);
    EXPECT_EQ(records[1].poolState, u"???");
    EXPECT_EQ(records[2].name, u"DefaultAppPool");
}

TEST(DecodeStream, NumbersAtTheEndsOfTheirRange) {
    const auto records = DecodeStream(Numbers(u"0", u"-2147483648", u"2147483647", u"false"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, 0);
    EXPECT_EQ(records[0].id, -2147483647 - 1);
    EXPECT_EQ(records[0].state, 2147483647);
}

TEST(DecodeStream, KeepsCharactersOutsideTheBasicPlaneAsSurrogatePairs) {
    const std::u16string name = u"Caf\u00e9 \U0001F600 \u7ad9\u70b9";
    const auto records = DecodeStream(Bytes(PoolNamed(name)));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, name);
    EXPECT_EQ(records[0].name.size(), 10u);  // the emoji takes two code units
}

struct ListCase {
    std::u16string field;
    std::vector<std::u16string> elements;
};

class SplitListCases : public testing::TestWithParam<ListCase> {};

TEST_P(SplitListCases, SplitsAtEveryJoiner) {
    const ListCase& c = GetParam();
    const auto site = wiretext::Site(u"7", u"S", u"", c.field, c.field, c.field, u"-1");
    const auto records = DecodeStream(Bytes(site));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].httpBindings, c.elements);
    EXPECT_EQ(records[0].httpsBindings, c.elements);
    EXPECT_EQ(records[0].certificates, c.elements);
}

INSTANTIATE_TEST_SUITE_P(Lists, SplitListCases,
                         testing::Values(ListCase{u"", {}}, ListCase{u"*:80:", {u"*:80:"}},
                                         ListCase{u"*:80:$*:8080:", {u"*:80:", u"*:8080:"}},
                                         ListCase{u"a$$b", {u"a", u"", u"b"}}, ListCase{u"$", {u"", u""}},
                                         ListCase{u"$x$", {u"", u"x", u""}}));

TEST(DecodeStream, JoinerOutsideListsIsPlainText) {
    const auto records = DecodeStream(Bytes(PoolNamed(u"Pool$1")));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, u"Pool$1");
}

}  // namespace
}  // namespace browse::frontend
