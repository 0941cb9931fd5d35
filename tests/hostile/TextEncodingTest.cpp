// Texts as XML can write them: every escape an attribute can hold, and the same configuration in each
// encoding the configuration file may have. The agent passes on the texts the XML stands for.
#include <gtest/gtest.h>

#include <string>

#include "hostile/HostileRun.h"
#include "platform/Utf.h"

namespace hostile {
namespace {

// The five predefined entities, decimal and hexadecimal character references (one outside the Basic
// Multilingual Plane, so a surrogate pair on the pipe), the white space that only a reference keeps,
// and the quotes that need no escape inside the other kind of quotes.
TEST(TextEncodingTest, EveryXmlEscapeInAnAttribute) {
    testsupport::TempMachine machine;
    InstallIis(machine, testsupport::ConfigWith(
                            R"(<site name="&lt;&gt;&amp;&quot;&apos; &#65;&#x42;&#x043;&#233;&#x1F600;" id="1">
        <application path="/">
          <virtualDirectory path="/" physicalPath="tab&#9;lf&#10;cr&#13;end" />
          <virtualDirectory path='/it&apos;s "here"' physicalPath="raw	tab and
line" />
        </application>
      </site>)",
                            R"(<add name="Pool &#x24;1" />)"));

    const AgentRun sites = RunAgent(machine, Mode::Sites);
    EXPECT_EQ(sites.outcome.exitCode, 0);
    ASSERT_TRUE(sites.records.has_value()) << sites.decodeError;
    ASSERT_EQ(sites.records->size(), 2u);
    const std::u16string name = u"<>&\"' ABCé\U0001F600";
    EXPECT_EQ((*sites.records)[0].name, name);
    EXPECT_EQ((*sites.records)[0].physicalPath, u"tab\tlf\ncr\rend");
    EXPECT_EQ((*sites.records)[1].name, name + u"/it's \"here\"");
    // White space written as such in an attribute is normalised to blanks, as every XML parser does.
    EXPECT_EQ((*sites.records)[1].physicalPath, u"raw tab and line");

    const AgentRun pools = RunAgent(machine, Mode::AppPools);
    ASSERT_TRUE(pools.records.has_value()) << pools.decodeError;
    ASSERT_EQ(pools.records->size(), 1u);
    EXPECT_EQ(pools.records->front().name, u"Pool $1");
}

// XML 1.0 has no way to write U+0001 or U+0002, the stream's separators: a reference to one makes the
// file malformed, so nothing reaches the pipe that could break its framing.
TEST(TextEncodingTest, ReferenceToASeparatorMakesTheFileMalformed) {
    testsupport::TempMachine machine;
    InstallIis(machine, testsupport::ConfigWith(R"(<site name="A&#x1;B" id="1" />)", R"(<add name="P&#2;" />)"));
    for (Mode mode : {Mode::Sites, Mode::AppPools}) {
        const AgentRun run = RunAgent(machine, mode);
        EXPECT_EQ(run.outcome.exitCode, 0);
        EXPECT_TRUE(run.outcome.connected);
        EXPECT_EQ(run.outcome.bytes, "");
    }
}

std::string Utf16(const std::string& utf8, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : win::Utf8ToUtf16(utf8)) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

struct Encoding {
    const char* name;
    std::string (*encode)(const std::string& utf8);
};

void PrintTo(const Encoding& encoding, std::ostream* out) {
    *out << encoding.name;
}

class EncodingTest : public ::testing::TestWithParam<Encoding> {};

// Names outside ASCII in each encoding a configuration file may have give the same records. The UTF-16
// files keep their declaration of UTF-8, as an editor that saves as UTF-16 leaves it: the byte-order mark
// decides.
TEST_P(EncodingTest, SameRecordsInEveryEncoding) {
    const std::string config = testsupport::ConfigWith(
        "<site name=\"Süd 東京 \xF0\x9F\x98\x80\" id=\"7\"><application path=\"/\"><virtualDirectory path=\"/\" "
        "physicalPath=\"C:\\Süd\" /></application><application path=\"/東\"><virtualDirectory path=\"/\" "
        "physicalPath=\"D:\\東\" /></application><bindings><binding protocol=\"http\" "
        "bindingInformation=\"*:80:süd.example\" /></bindings></site>",
        "<add name=\"Pööl 東\" managedRuntimeVersion=\"v4.0\" />");
    testsupport::TempMachine reference;
    InstallIis(reference, config);
    testsupport::TempMachine machine;
    InstallIis(machine, GetParam().encode(config));

    for (Mode mode : {Mode::Sites, Mode::AppPools}) {
        const AgentRun expected = RunAgent(reference, mode);
        ASSERT_TRUE(expected.records.has_value() && !expected.records->empty());
        const AgentRun run = RunAgent(machine, mode);
        EXPECT_EQ(run.outcome.exitCode, 0);
        EXPECT_EQ(run.outcome.bytes, expected.outcome.bytes);
    }
    const AgentRun sites = RunAgent(machine, Mode::Sites);
    ASSERT_TRUE(sites.records.has_value());
    EXPECT_EQ(sites.records->front().name, u"Süd 東京 \U0001F600");
}

INSTANTIATE_TEST_SUITE_P(
    Files, EncodingTest,
    ::testing::Values(Encoding{"Utf8WithBom", [](const std::string& s) { return "\xEF\xBB\xBF" + s; }},
                      Encoding{"Utf16LittleEndian", [](const std::string& s) { return Utf16(s, false); }},
                      Encoding{"Utf16BigEndian", [](const std::string& s) { return Utf16(s, true); }}),
    [](const ::testing::TestParamInfo<Encoding>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hostile
