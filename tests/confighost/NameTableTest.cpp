// Interned names: equal names get one number and different names never share one, whichever way a name
// was found (the recent-name slots, the table, or the table after it grew), and the number finds the name.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "confighost/NameTable.h"

namespace hosttest {
namespace {

TEST(NameTableTest, EqualNamesShareOneCopyAndOthersNever) {
    confighost::NameTable names;
    confighost::TextArena texts;
    // "site" and "sate" share length and first, middle and last characters, and so a recent-name slot;
    // "Site" differs in case only; the numbered names make the table grow several times.
    std::vector<std::u16string> written{u"site", u"sate", u"Site", u"", u"s", u"binding", u"bindings"};
    for (int i = 0; i < 500; ++i)
        written.push_back(u"name" + std::u16string(static_cast<std::size_t>(i % 7), u'x') +
                          static_cast<char16_t>(u'A' + i % 26) + static_cast<char16_t>(i));
    std::vector<confighost::NameId> first;
    for (const std::u16string& name : written) first.push_back(names.Intern(name, texts));
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < written.size(); ++i) {
            const std::u16string copy = written[i];  // another buffer with the same text
            ASSERT_EQ(names.Intern(copy, texts), first[i]) << i;
            ASSERT_EQ(names.Find(copy), first[i]) << i;
            ASSERT_EQ(names.Text(first[i]), written[i]);
        }
    }
    for (std::size_t i = 0; i < written.size(); ++i) {
        for (std::size_t j = i + 1; j < written.size(); ++j) {
            if (written[i] == written[j]) continue;
            ASSERT_NE(first[i], first[j]) << i << " " << j;
        }
    }
    EXPECT_EQ(names.Find(u"sites"), confighost::NoName);
}

}  // namespace
}  // namespace hosttest
