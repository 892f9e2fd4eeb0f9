/*
 * Checks RowReordering on an in-memory list of the default rows, with a RecordingBox catching its
 * messages. A move swaps the texts of every column between a selected row and its neighbour, the
 * hidden column included. Each row's tick stays at its position, and the selection follows the
 * moved texts. A move that would push any selected row past the top or bottom is refused whole:
 * one message with its caption, the rows and selection untouched, and the focus given to the list.
 * The same rules are run again with several rows selectable.
 */
#include "model/row_reordering.h"

#include "model/in_memory_toggle_list.h"
#include "support/default_rows.h"
#include "support/recording_services.h"

#include <gmock/gmock.h>

namespace kavrena::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Selection = InMemoryToggleList::Selection;

class RowReorderingTest : public ::testing::Test {
protected:
    // Single selection by default; SeveralSelectedRows passes Multiple. The labels are captured
    // after filling, so each test compares against the untouched default order.
    explicit RowReorderingTest(Selection selection = Selection::Single)
        : rows(selection) {
        fillDefaultRows(rows);
        defaultLabels = labels(rows);
    }

    // A refusal still gives the list the focus, so focus is checked alongside an unchanged order
    // and selection.
    void expectRefused(const std::string& message, const std::vector<int>& selected) {
        EXPECT_THAT(box.shown, ElementsAre(ShownMessage{message, "提示"}));
        EXPECT_EQ(labels(rows), defaultLabels);
        EXPECT_EQ(rows.selectedRows(), selected);
        EXPECT_TRUE(rows.hasFocus());
    }

    InMemoryToggleList rows;
    RecordingBox box;
    // Declared after rows and box, so both are constructed before reordering is built on them.
    RowReordering reordering{rows, box};
    std::vector<std::string> defaultLabels;
};

TEST_F(RowReorderingTest, WithNothingSelectedNothingHappens) {
    reordering.moveSelectionUp();
    reordering.moveSelectionDown();
    EXPECT_EQ(labels(rows), defaultLabels);
    EXPECT_THAT(box.shown, IsEmpty());
    EXPECT_FALSE(rows.hasFocus());
}

TEST_F(RowReorderingTest, TopRowCannotMoveUp) {
    rows.selectRow(0);
    reordering.moveSelectionUp();
    expectRefused("到顶啦！", {0});
}

TEST_F(RowReorderingTest, BottomRowCannotMoveDown) {
    rows.selectRow(kBottomRow);
    reordering.moveSelectionDown();
    expectRefused("到底啦！", {kBottomRow});
}

// Row 1 starts unticked and carries a hidden-column text. After the swap that text sits on row 0
// with its label, yet row 0 stays ticked and row 1 stays unticked.
TEST_F(RowReorderingTest, MovingUpExchangesTextsAndTheSelectionFollowsButTicksStay) {
    rows.setTicked(1, false);
    rows.setText(1, kHiddenColumn, "carried along");
    rows.selectRow(1);
    reordering.moveSelectionUp();

    EXPECT_EQ(rows.text(0), "数据");
    EXPECT_EQ(rows.text(1), "WIFI");
    EXPECT_EQ(rows.text(0, kHiddenColumn), "carried along");
    EXPECT_EQ(rows.text(1, kHiddenColumn), "");
    EXPECT_TRUE(rows.isTicked(0));
    EXPECT_FALSE(rows.isTicked(1));
    EXPECT_THAT(rows.selectedRows(), ElementsAre(0));
    EXPECT_EQ(rows.currentRow(), 0);
    EXPECT_TRUE(rows.hasFocus());
    EXPECT_THAT(box.shown, IsEmpty());
}

TEST_F(RowReorderingTest, UpThenDownRestoresEverything) {
    rows.setTicked(6, false);
    rows.selectRow(7);
    reordering.moveSelectionUp();
    reordering.moveSelectionDown();
    EXPECT_EQ(labels(rows), defaultLabels);
    EXPECT_THAT(rows.selectedRows(), ElementsAre(7));
    EXPECT_FALSE(rows.isTicked(6));
}

// After kBottomRow up-moves the bottom label has climbed to row 0 and every other label has
// shifted down one. The expected order is therefore that label followed by all but the last
// default label.
TEST_F(RowReorderingTest, SeventeenUpsBringTheBottomLabelToTheTopAndTheNextIsRefused) {
    const std::vector<bool> tickedBefore = ticks(rows);
    rows.selectRow(kBottomRow);
    for (int click = 0; click < kBottomRow; ++click)
        reordering.moveSelectionUp();

    std::vector<std::string> expected = {"关机"};
    expected.insert(expected.end(), defaultLabels.begin(), defaultLabels.end() - 1);
    EXPECT_EQ(labels(rows), expected);
    EXPECT_THAT(rows.selectedRows(), ElementsAre(0));
    EXPECT_EQ(ticks(rows), tickedBefore);
    EXPECT_THAT(box.shown, IsEmpty());

    reordering.moveSelectionUp();
    EXPECT_THAT(box.shown, ElementsAre(ShownMessage{"到顶啦！", "提示"}));
    EXPECT_EQ(labels(rows), expected);
}

class SeveralSelectedRows : public RowReorderingTest {
protected:
    SeveralSelectedRows()
        : RowReorderingTest(Selection::Multiple) {}
};

// Only row 0 is blocked, yet row 5 does not move either.
TEST_F(SeveralSelectedRows, ASetHoldingTheTopRowMovesNothing) {
    rows.selectRow(0);
    rows.selectRow(5);
    reordering.moveSelectionUp();
    expectRefused("到顶啦！", {0, 5});
}

// Selected rows read back in ascending order, whatever order they were picked in.
TEST_F(SeveralSelectedRows, ASetHoldingTheBottomRowMovesNothing) {
    rows.selectRow(kBottomRow);
    rows.selectRow(3);
    reordering.moveSelectionDown();
    expectRefused("到底啦！", {3, kBottomRow});
}

TEST_F(SeveralSelectedRows, AdjacentRowsMoveUpAsABlock) {
    rows.selectRow(2);
    rows.selectRow(3);
    reordering.moveSelectionUp();
    EXPECT_EQ(rows.text(1), "3G");
    EXPECT_EQ(rows.text(2), "清理");
    EXPECT_EQ(rows.text(3), "数据");
    EXPECT_THAT(rows.selectedRows(), ElementsAre(1, 2));
}

// Rows 2 and 3 move as a block to 3 and 4, which pulls row 4's label up to 2. Row 9 moves alone to
// 10, and row 10's label drops to 9.
TEST_F(SeveralSelectedRows, ScatteredRowsMoveDownEachByOne) {
    rows.selectRow(2);
    rows.selectRow(3);
    rows.selectRow(9);
    reordering.moveSelectionDown();
    EXPECT_EQ(rows.text(2), "手电筒");
    EXPECT_EQ(rows.text(3), "3G");
    EXPECT_EQ(rows.text(4), "清理");
    EXPECT_EQ(rows.text(9), "声音");
    EXPECT_EQ(rows.text(10), "锁屏");
    EXPECT_THAT(rows.selectedRows(), ElementsAre(3, 4, 10));
}

} // namespace
} // namespace kavrena::testing
