// Interned names: equal names share one copy and different names never do, whichever way a name was
// found (the recent-name slots, the table, or the table after it grew).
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
    std::vector<std::u16string_view> first;
    for (const std::u16string& name : written) first.push_back(names.Intern(name, texts));
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < written.size(); ++i) {
            const std::u16string copy = written[i];  // another buffer with the same text
            const std::u16string_view again = names.Intern(copy, texts);
            ASSERT_EQ(again, written[i]);
            ASSERT_EQ(again.data(), first[i].data()) << i;
        }
    }
    for (std::size_t i = 0; i < written.size(); ++i) {
        for (std::size_t j = i + 1; j < written.size(); ++j) {
            if (written[i] == written[j]) continue;
            ASSERT_NE(first[i].data(), first[j].data()) << i << " " << j;
        }
    }
}

}  // namespace
}  // namespace hosttest
