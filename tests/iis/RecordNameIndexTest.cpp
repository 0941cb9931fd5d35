// The lookup behind the root virtual directories: the first record of a name, in list order, whenever
// the records were appended.
#include <gtest/gtest.h>

#include <memory>

#include "iis/RecordNameIndex.h"

namespace iistest {
namespace {

browse::BrowseItem* Append(browse::ItemList& items, const std::u16string& name) {
    auto record = std::make_unique<browse::BrowseItem>();
    record->name = name;
    return items.emplace_back(std::move(record)).get();
}

TEST(RecordNameIndexTest, FindsTheFirstRecordOfANameAmongRecordsAppendedAtAnyTime) {
    browse::ItemList items;
    browse::RecordNameIndex names(items);
    browse::BrowseItem* first = Append(items, u"S");
    EXPECT_EQ(names.FindFirst(u"S"), first);
    EXPECT_EQ(names.FindFirst(u"T"), nullptr);

    Append(items, u"S");
    items.push_back(nullptr);
    browse::BrowseItem* t = Append(items, u"T");
    Append(items, u"s");
    EXPECT_EQ(names.FindFirst(u"S"), first);
    EXPECT_EQ(names.FindFirst(u"T"), t);
    EXPECT_EQ(names.FindFirst(u"s"), items.back().get());
    EXPECT_EQ(names.FindFirst(u"S "), nullptr);
}

TEST(RecordNameIndexTest, RecordsListedBeforeTheIndexWasMadeCount) {
    browse::ItemList items;
    browse::BrowseItem* empty = Append(items, u"");
    browse::RecordNameIndex names(items);
    EXPECT_EQ(names.FindFirst(u""), empty);
}

}  // namespace
}  // namespace iistest
