/*
 * Holds the behaviour every toggle list implementation must show, run once per parameter through
 * the ToggleListContract fixture, which supplies list() and userClicksBox. Reads of rows that do
 * not exist give empty text and no tick. Appended rows are blank. The default rows are the
 * catalogue's eighteen panels, all ticked. setText and setTicked change only their own cell.
 * Writes past the end do nothing. At most one row is selected. A user's click on a check box is
 * what isTicked then reports.
 */
#include "toggle_list_contract.h"

#include "model/toggle_catalogue.h"
#include "support/default_rows.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace kavrena::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// With no rows, row 0 is already past the end, so each read gives its empty answer.
TEST_P(ToggleListContract, EmptyListAnswersForRowsThatDoNotExist) {
    EXPECT_EQ(list().rowCount(), 0);
    EXPECT_EQ(list().text(0), "");
    EXPECT_FALSE(list().isTicked(0));
    EXPECT_EQ(list().selectedCount(), 0);
    EXPECT_THAT(list().selectedRows(), IsEmpty());
}

TEST_P(ToggleListContract, AppendedRowIsEmptyUntickedAndUnselected) {
    // appendRow returns the new row's index, counting from 0.
    EXPECT_EQ(list().appendRow(), 0);
    EXPECT_EQ(list().appendRow(), 1);
    EXPECT_EQ(list().rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(list().text(row, kLabelColumn), "");
        EXPECT_EQ(list().text(row, kHiddenColumn), "");
        EXPECT_FALSE(list().isTicked(row));
    }
    EXPECT_EQ(list().selectedCount(), 0);
}

TEST_P(ToggleListContract, DefaultRowsAreTheCatalogueTickedAndUnselected) {
    fillDefaultRows(list());
    // The eighteen labels pinned as the user sees them: a panel more fails here, as it fails the
    // pins of the document, the guides and the window that count on eighteen.
    const std::vector<std::string> expectedLabels = {
        "WIFI", "数据", "3G",       "清理",   "手电筒", "亮度",     "GPS",  "蓝牙", "主屏幕",
        "锁屏", "声音", "自动锁定", "方向锁", "飞行",   "图标修复", "注销", "重启", "关机"};
    ASSERT_EQ(std::ssize(expectedLabels), kRowCount)
        << "the catalogue's panels changed: pin the new labels here";
    ASSERT_EQ(list().rowCount(), kRowCount);
    for (int row = 0; row < kRowCount; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(list().text(row), expectedLabels[row]);
        // The catalogue is counted from 1, so row 0 is checked against entry 1.
        EXPECT_TRUE(textEquals(list().text(row), ToggleCatalogue::entryAt(row + 1).label));
        EXPECT_EQ(list().text(row, kHiddenColumn), "");
        EXPECT_TRUE(list().isTicked(row));
    }
    EXPECT_EQ(list().selectedCount(), 0);
    // kRowCount, 18, is the first row past the end.
    EXPECT_EQ(list().text(kRowCount), "");
    EXPECT_FALSE(list().isTicked(kRowCount));
}

TEST_P(ToggleListContract, SetTextChangesOnlyTheCell) {
    fillDefaultRows(list());
    // Row 1 is made unticked and selected, so that after the swap row 0 holds "数据" and is still
    // ticked, and row 1 holds "WIFI" and is still unticked and selected.
    list().setTicked(1, false);
    list().selectRow(1);

    // Exchanging two texts leaves both ticks and the selection where they were.
    const std::string top = list().text(0);
    list().setText(0, kLabelColumn, list().text(1));
    list().setText(1, kLabelColumn, top);

    EXPECT_EQ(list().text(0), "数据");
    EXPECT_EQ(list().text(1), "WIFI");
    EXPECT_TRUE(list().isTicked(0));
    EXPECT_FALSE(list().isTicked(1));
    EXPECT_THAT(list().selectedRows(), ElementsAre(1));
}

TEST_P(ToggleListContract, TextIsTheCallersCopyAndKeptWhole) {
    list().appendRow();
    const std::string longText(100'000, 'x');
    list().setText(0, kLabelColumn, longText);
    // The copy is taken before the text is overwritten: if it still equals all 100000 characters,
    // text returned its own copy and nothing was cut off.
    const std::string copy = list().text(0);
    list().setText(0, kLabelColumn, "WIFI");
    EXPECT_EQ(copy, longText);
    EXPECT_EQ(list().text(0), "WIFI");
}

TEST_P(ToggleListContract, RowsPastTheEndAreLeftAlone) {
    fillDefaultRows(list());
    // Writing at row 18 neither appends a row nor changes any existing one.
    list().setText(kRowCount, kLabelColumn, "WIFI");
    list().setTicked(kRowCount, true);
    EXPECT_EQ(list().rowCount(), kRowCount);
    EXPECT_EQ(list().text(kRowCount), "");
    EXPECT_FALSE(list().isTicked(kRowCount));
}

TEST_P(ToggleListContract, SetTickedChangesOnlyTheTick) {
    fillDefaultRows(list());
    list().selectRow(4);
    list().setTicked(4, false);
    EXPECT_FALSE(list().isTicked(4));
    EXPECT_EQ(list().text(4), "手电筒");
    EXPECT_THAT(list().selectedRows(), ElementsAre(4));
    list().setTicked(4, true);
    EXPECT_TRUE(list().isTicked(4));
}

TEST_P(ToggleListContract, SelectingARowDeselectsTheOther) {
    fillDefaultRows(list());
    list().selectRow(5);
    list().selectRow(3);
    EXPECT_EQ(list().selectedCount(), 1);
    EXPECT_THAT(list().selectedRows(), ElementsAre(3));

    // Selecting -1, deselecting -1 and deselecting row 7, which is not selected, all leave row 3
    // selected.
    list().selectRow(-1);
    list().deselectRow(-1);
    list().deselectRow(7);
    EXPECT_THAT(list().selectedRows(), ElementsAre(3));

    list().deselectRow(3);
    EXPECT_EQ(list().selectedCount(), 0);
    EXPECT_THAT(list().selectedRows(), IsEmpty());
}

TEST_P(ToggleListContract, TheUsersClickOnABoxIsWhatIsTickedReads) {
    fillDefaultRows(list());
    // Rows 1 and 3 stay ticked, which shows the click reached only row 2's box; a second click
    // ticks it again.
    userClicksBox(2);
    EXPECT_FALSE(list().isTicked(2));
    EXPECT_TRUE(list().isTicked(1));
    EXPECT_TRUE(list().isTicked(3));
    userClicksBox(2);
    EXPECT_TRUE(list().isTicked(2));
}

} // namespace
} // namespace kavrena::testing
