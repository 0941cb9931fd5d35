// The rows a listing writes: numbered after the author's, and no further than the Order column reaches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeSession.h"
#include "msi/PickerRows.h"

namespace {

using browse::picker::PickerKind;
using browse::picker::PlaceRows;
using browse::picker::PropertiesOf;
using pickertest::FakeSession;
using win::installer::ListRow;

// A hosting server's sites outnumber what a list table can number: the rows stop at Order 32767, and
// the note says so rather than an insert failing for each of the rest.
TEST(PickerRowsTest, RowsStopAtTheLastOrderTheTableHoldsWithANote) {
    FakeSession session;
    session.tables.erase(u"ListBox");
    session.AddAuthorsRow(u"ComboBox", u"IISSITE", {1, {u"new", u"Create a new site"}});
    const std::vector<ListRow> rows(40000, ListRow{u"Site", u"Site (id 1)"});
    const std::vector<std::u16string> notes = PlaceRows(session, PropertiesOf(PickerKind::Sites, session), rows);
    EXPECT_EQ(notes, (std::vector<std::u16string>{
                         u"the ComboBox table holds no more than 32767 rows: 40000 could not all be added"}));
    const auto kept = session.ListRows(u"ComboBox", u"IISSITE");
    ASSERT_EQ(kept.size(), 32767u);
    EXPECT_EQ(kept.back().order, 32767);
}

}  // namespace
