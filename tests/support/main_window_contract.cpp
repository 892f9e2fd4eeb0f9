/*
 * Defines the checks every main-window front-end must pass, written once as parameterised tests on
 * the MainWindowContract fixture and run for each implementation the suite is instantiated with.
 * Each test gets a fresh window built on a RecordingBox and a RecordingWriter. It drives the
 * window through focus, press and click, then compares what it sees against the layout table, the
 * default rows, the written bytes and the messages shown. The layout checks go through
 * expectEveryRowAndCaptionWhole, which platform tests can also call.
 */
#include "main_window_contract.h"

#include "model/generate_command.h"
#include "model/in_memory_toggle_list.h"
#include "model/row_reordering.h"
#include "support/default_rows.h"

#include <gmock/gmock.h>

namespace kavrena::testing {

// Failures carry the row's text or the control's name, so a cut label can be told apart from the
// others.
void expectEveryRowAndCaptionWhole(MainWindowUnderTest& window) {
    const int rowCount = window.rows().rowCount();
    // At least, not exactly: the list may have room for more rows than it holds.
    EXPECT_GE(window.rowsShownWhole(), rowCount);
    EXPECT_FALSE(window.listScrolls());
    for (int row = 0; row < rowCount; ++row) {
        const MainWindowUnderTest::TextRoom room = window.roomForRowLabel(row);
        EXPECT_LE(room.needed, room.given) << window.rows().text(row);
    }
    // Only push buttons are checked. Labels and the list are passed over.
    for (const layout::Control& control : layout::kControls) {
        if (control.kind != layout::ControlKind::PushButton)
            continue;
        const MainWindowUnderTest::TextRoom room = window.roomForCaption(control);
        EXPECT_LE(room.needed, room.given) << control.name;
    }
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Key = MainWindowUnderTest::Key;

TEST_P(MainWindowContract, IsCentredOnThePrimaryScreenAtItsOuterSizeWithItsCaption) {
    const layout::Rect screen = window().primaryScreen();
    // Integer division floors an odd margin: a screen 1921 wide at left 0 with an outer width of
    // 400 gives left (1921 - 400) / 2 = 760.
    EXPECT_EQ(window().outerFrame(),
              (layout::Rect{screen.left + (screen.width - layout::kOuterWidth) / 2,
                            screen.top + (screen.height - layout::kOuterHeight) / 2,
                            layout::kOuterWidth, layout::kOuterHeight}));
    EXPECT_EQ(window().caption(), layout::kCaption);
}

TEST_P(MainWindowContract, ControlsStandAtTheirPlacesWithTheirTextsAndNoneOverlaps) {
    for (const layout::Control& control : layout::kControls) {
        SCOPED_TRACE(control.name);
        EXPECT_EQ(window().placeOf(control), control.place);
        EXPECT_EQ(window().textOf(control), control.text);
        // A control is a tab stop exactly when its layout entry has a positive tab position.
        EXPECT_EQ(window().isTabStop(control), control.tabPosition > 0);
        EXPECT_TRUE(window().isShownAndEnabled(control));
        // Every pair is compared, each in both orders. A control is skipped against itself by
        // matching id.
        for (const layout::Control& other : layout::kControls) {
            EXPECT_TRUE(control.id == other.id ||
                        !window().placeOf(control).intersects(window().placeOf(other)))
                << other.name;
        }
    }
}

// In the program's font every row and caption fits the fixed places: none is cut or elided.
TEST_P(MainWindowContract, ShowsEveryRowAndEveryCaptionWhole) {
    expectEveryRowAndCaptionWhole(window());
}

TEST_P(MainWindowContract, StartsWithTheDefaultRowsNoneSelectedAndTheFocusOnGenerate) {
    // The document covers labels and ticks as they are generated. The labels comparison reads
    // column 0 directly.
    EXPECT_EQ(documentOf(rows()), defaultDocument());
    EXPECT_EQ(labels(rows()), labels(defaultRows()));
    EXPECT_EQ(rows().selectedCount(), 0);
    EXPECT_EQ(window().focusedControl(), nameOf(layout::按钮_生成));
}

TEST_P(MainWindowContract, SpaceAtOnceWritesTheDefaultDocumentBesideTheProgramAndReports) {
    // No key has moved the focus yet, so Space lands on Generate, where the window starts.
    window().press(Key::Space);
    EXPECT_EQ(writer.writes, 1);
    // The fixture's run directory joined by its '/' separator with the settings file name.
    EXPECT_EQ(writer.lastPath, "/运行 目录/WeeWindowListSetting.plist");
    EXPECT_EQ(writer.lastBytes, defaultDocument());
    EXPECT_THAT(box.shown, ElementsAre(ShownMessage{std::string(GenerateCommand::kSuccessMessage),
                                                    std::string(GenerateCommand::kCaption)}));
}

TEST_P(MainWindowContract, TabWalksTheButtonsBothWaysAndNeverReachesTheListOrTheLabel) {
    std::vector<ControlName> forwards;
    // From Generate, four Tabs cycle through the three buttons and wrap once. The four Shift-Tabs
    // then start from 上移, where the forward walk ended.
    for (int step = 0; step < 4; ++step) {
        window().press(Key::Tab);
        forwards.push_back(window().focusedControl());
    }
    EXPECT_THAT(forwards, ElementsAre(nameOf(layout::按钮_上移), nameOf(layout::按钮_下移),
                                      nameOf(layout::按钮_生成), nameOf(layout::按钮_上移)));
    std::vector<ControlName> backwards;
    for (int step = 0; step < 4; ++step) {
        window().press(Key::ShiftTab);
        backwards.push_back(window().focusedControl());
    }
    EXPECT_THAT(backwards, ElementsAre(nameOf(layout::按钮_生成), nameOf(layout::按钮_下移),
                                       nameOf(layout::按钮_上移), nameOf(layout::按钮_生成)));
}

TEST_P(MainWindowContract, TabLeavesTheListForGenerateAndShiftTabForMoveDown) {
    // The list is no tab stop but can be given the focus directly. Tab then goes to 生成 and
    // Shift-Tab to 下移.
    window().focus(layout::超级列表框1);
    ASSERT_EQ(window().focusedControl(), nameOf(layout::超级列表框1));
    window().press(Key::Tab);
    EXPECT_EQ(window().focusedControl(), nameOf(layout::按钮_生成));
    window().focus(layout::超级列表框1);
    window().press(Key::ShiftTab);
    EXPECT_EQ(window().focusedControl(), nameOf(layout::按钮_下移));
}

TEST_P(MainWindowContract, EnterAndF1DoNothingWhereverTheFocusIs) {
    // A selected row makes any key acting on the selection show up in the checks below.
    rows().selectRow(3);
    for (const layout::Control& control : layout::kControls) {
        if (control.kind == layout::ControlKind::Label)
            continue;
        window().focus(control);
        window().press(Key::Enter);
        window().press(Key::F1);
    }
    EXPECT_EQ(writer.writes, 0);
    EXPECT_THAT(box.shown, IsEmpty());
    EXPECT_EQ(labels(rows()), labels(defaultRows()));
    EXPECT_THAT(rows().selectedRows(), ElementsAre(3));
    EXPECT_TRUE(window().isOpen());
}

// No button is ever the default: Enter presses none, whether the focus came to it by Tab or by
// a click (which runs the button's own command first).
TEST_P(MainWindowContract, EnterPressesNoButtonReachedByTabOrByAClick) {
    rows().selectRow(5);
    // Snapshots labels, selection, writes and messages just before Enter, so only Enter's own
    // effect is measured. `how` labels each failure.
    const auto expectEnterChangesNothing = [this](const std::string& how) {
        const std::vector<std::string> labelsBefore = labels(rows());
        const std::vector<int> selectedBefore = rows().selectedRows();
        const int writesBefore = writer.writes;
        const std::size_t boxesBefore = box.shown.size();
        window().press(Key::Enter);
        EXPECT_EQ(labels(rows()), labelsBefore) << how;
        EXPECT_EQ(rows().selectedRows(), selectedBefore) << how;
        EXPECT_EQ(writer.writes, writesBefore) << how;
        EXPECT_EQ(box.shown.size(), boxesBefore) << how;
    };
    // Three Tabs from Generate reach 上移, 下移 and 生成 in turn.
    for (int stop = 0; stop < 3; ++stop) {
        window().press(Key::Tab);
        expectEnterChangesNothing("after Tab to " + window().focusedControl().text);
    }
    for (const layout::Control& button :
         {layout::按钮_上移, layout::按钮_下移, layout::按钮_生成}) {
        // The click runs the button's command first, and a move click hands the focus to the list.
        // The focus is therefore put back on the button before Enter.
        window().click(button);
        window().focus(button);
        expectEnterChangesNothing("after a click on " + std::string(button.name));
    }
    EXPECT_TRUE(window().isOpen());
}

TEST_P(MainWindowContract, EscapeClosesTheWindowFromAButtonAndWritesNothing) {
    // The focus starts on Generate, so this covers Escape from a button.
    window().press(Key::Escape);
    EXPECT_FALSE(window().isOpen());
    EXPECT_EQ(writer.writes, 0);
}

TEST_P(MainWindowContract, EscapeClosesTheWindowFromTheList) {
    rows().selectRow(4);
    window().focus(layout::超级列表框1);
    window().press(Key::Escape);
    EXPECT_FALSE(window().isOpen());
    EXPECT_EQ(writer.writes, 0);
}

TEST_P(MainWindowContract, MoveButtonsWithNothingSelectedLeaveEverythingAlone) {
    // With nothing selected, the move buttons keep the focus and show no message. With a selection
    // they give the focus to the list.
    window().press(Key::Tab); // onto 上移
    window().press(Key::Space);
    EXPECT_EQ(window().focusedControl(), nameOf(layout::按钮_上移));
    window().press(Key::Tab); // onto 下移
    window().press(Key::Space);
    EXPECT_EQ(window().focusedControl(), nameOf(layout::按钮_下移));
    EXPECT_THAT(box.shown, IsEmpty());
    EXPECT_EQ(labels(rows()), labels(defaultRows()));
}

TEST_P(MainWindowContract, MoveButtonsMoveTheSelectedLabelAndGiveTheListTheFocus) {
    // Row 1 starts as "数据" under "WIFI". Up swaps them and the selection follows to row 0, and
    // down restores both.
    rows().selectRow(1);
    window().click(layout::按钮_上移);
    EXPECT_EQ(rows().text(0), "数据");
    EXPECT_EQ(rows().text(1), "WIFI");
    EXPECT_THAT(rows().selectedRows(), ElementsAre(0));
    EXPECT_EQ(window().focusedControl(), nameOf(layout::超级列表框1));

    window().click(layout::按钮_下移);
    EXPECT_EQ(labels(rows()), labels(defaultRows()));
    EXPECT_THAT(rows().selectedRows(), ElementsAre(1));
    EXPECT_THAT(box.shown, IsEmpty());
}

TEST_P(MainWindowContract, UpsToTheTopBringTheBottomLabelThereAndOneMoreIsRefused) {
    const std::vector<std::string> before = labels(rows());
    rows().selectRow(kBottomRow);
    // Each click moves the selected label one row up, so kBottomRow clicks take it to the top.
    // With labels A, B, C: select C, click twice, and the result is C, A, B, the last label
    // followed by all the others.
    for (int clickCount = 0; clickCount < kBottomRow; ++clickCount)
        window().click(layout::按钮_上移);
    std::vector<std::string> expected = {before.back()};
    expected.insert(expected.end(), before.begin(), before.end() - 1);
    EXPECT_EQ(labels(rows()), expected);
    EXPECT_THAT(rows().selectedRows(), ElementsAre(0));
    EXPECT_THAT(box.shown, IsEmpty());

    // Once the label is at the top, one more click only shows the at-top message with its caption.
    // It leaves labels and focus as they were.
    window().click(layout::按钮_上移);
    EXPECT_THAT(box.shown, ElementsAre(ShownMessage{std::string(RowReordering::kAtTopMessage),
                                                    std::string(RowReordering::kCaption)}));
    EXPECT_EQ(labels(rows()), expected);
    EXPECT_EQ(window().focusedControl(), nameOf(layout::超级列表框1));
}

TEST_P(MainWindowContract, TheBottomRowIsRefusedDownAndKeepsItsLabel) {
    rows().selectRow(kBottomRow);
    window().click(layout::按钮_下移);
    EXPECT_THAT(box.shown, ElementsAre(ShownMessage{std::string(RowReordering::kAtBottomMessage),
                                                    std::string(RowReordering::kCaption)}));
    // Catalogue positions start at 1, so position kRowCount is the label the default list puts in
    // its bottom row.
    EXPECT_EQ(rows().text(kBottomRow), ToggleCatalogue::entryAt(kRowCount).label);
    EXPECT_THAT(rows().selectedRows(), ElementsAre(kBottomRow));
    EXPECT_EQ(window().focusedControl(), nameOf(layout::超级列表框1));
}

TEST_P(MainWindowContract, UpThenDownRestoresTextsSelectionAndTicks) {
    // The untick at row 5 is expected to stay there after the up and down moves, with row 4 still
    // ticked.
    rows().setTicked(5, false);
    rows().selectRow(5);
    window().click(layout::按钮_上移);
    window().click(layout::按钮_下移);
    EXPECT_EQ(labels(rows()), labels(defaultRows()));
    EXPECT_THAT(rows().selectedRows(), ElementsAre(5));
    EXPECT_FALSE(rows().isTicked(5));
    EXPECT_TRUE(rows().isTicked(4));
}

// The ticks stay at their places while the labels move: the document follows both.
TEST_P(MainWindowContract, GeneratedDocumentFollowsMovedLabelsAndPositionalTicks) {
    // Ticks belong to rows, not labels. Row 0 stays unticked while the last catalogue label is
    // moved up into it.
    rows().setTicked(0, false);
    rows().selectRow(kBottomRow);
    for (int clickCount = 0; clickCount < kBottomRow; ++clickCount)
        window().click(layout::按钮_上移);
    window().click(layout::按钮_生成);

    // Shutdown first and hidden, the others below it in catalogue order and shown.
    InMemoryToggleList expected;
    const auto appendCatalogueRow = [&expected](int position, bool ticked) {
        const int row = expected.appendRow();
        expected.setText(row, kLabelColumn, ToggleCatalogue::entryAt(position).label);
        expected.setTicked(row, ticked);
    };
    // The label moved to the top comes first, unticked. All other positions follow in catalogue
    // order, ticked.
    appendCatalogueRow(kRowCount, false);
    for (int position = 1; position <= kBottomRow; ++position)
        appendCatalogueRow(position, true);
    EXPECT_EQ(writer.lastBytes, documentOf(expected));
    // The header is the default document up to its first entry. The written document must start
    // with that header and then an entry whose Id is "multi_" plus the moved entry's key word. The
    // closing "<" stops a longer word with the same start from matching.
    const std::string firstEntry = "<dict>\n\t\t<key>Id</key>\n\t\t<string>multi_";
    const std::string header = defaultDocument().substr(0, defaultDocument().find(firstEntry));
    EXPECT_TRUE(writer.lastBytes.starts_with(
        header + firstEntry + std::string(ToggleCatalogue::entryAt(kRowCount).key.word()) + "<"));
}

} // namespace
} // namespace kavrena::testing
