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
            // Every third record takes a name of the batch before (of a hole there, now and then), and
            // every seventh record is a hole.
            record->name = NameOf(i % 3 == 0 ? (batch - 1) * 97 + i + 1 : batch * 97 + i);
            items.push_back(i % 7 == 0 ? nullptr : std::move(record));
        }
        for (int probe = batch * 97 - 200; probe < batch * 97 + 120; probe += 13) {
            const std::u16string name = NameOf(probe);
            ASSERT_EQ(names.FindFirst(name), FirstByScan(items, name)) << batch << " " << probe;
        }
        // The names just listed, which the index answers from the records it indexed last; the ones
        // taken before belong to a record of the batch before.
        for (std::size_t back = 1; back <= 6; ++back) {
            const browse::BrowseItem* record = items[items.size() - back].get();
            if (record == nullptr) continue;
            ASSERT_EQ(names.FindFirst(record->name), FirstByScan(items, record->name)) << batch << " " << back;
        }
    }
}

}  // namespace
}  // namespace iistest
