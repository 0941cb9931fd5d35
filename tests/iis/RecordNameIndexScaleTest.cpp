// The name index at the size of a hosting server's run: records appended in batches between lookups, many
// names taken more than once, and every answer the one a scan from the start of the list gives.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "iis/RecordNameIndex.h"

namespace iistest {
namespace {

browse::BrowseItem* FirstByScan(const browse::ItemList& items, const std::u16string& name) {
    for (const auto& record : items)
        if (record && record->name == name) return record.get();
    return nullptr;
}

std::u16string NameOf(int number) {
    const std::string digits = std::to_string(number);
    return u"site" + std::u16string(digits.begin(), digits.end());
}

TEST(RecordNameIndexScaleTest, AnswersAsAScanWhileTheListGrows) {
    browse::ItemList items;
    browse::RecordNameIndex names(items);
    for (int batch = 0; batch < 50; ++batch) {
        for (int i = 0; i < 97; ++i) {
            auto record = std::make_unique<browse::BrowseItem>();
            // Every name comes back a batch later, and every seventh record is a hole.
            record->name = NameOf(batch * 97 + i - (i % 3 == 0 ? 97 : 0));
            items.push_back(i % 7 == 0 ? nullptr : std::move(record));
        }
        for (int probe = batch * 97 - 200; probe < batch * 97 + 120; probe += 13) {
            const std::u16string name = NameOf(probe);
            ASSERT_EQ(names.FindFirst(name), FirstByScan(items, name)) << batch << " " << probe;
        }
    }
}

}  // namespace
}  // namespace iistest
