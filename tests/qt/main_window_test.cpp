#include "qt/main_window.h"

#include "model/generate_command.h"
#include "model/row_reordering.h"

#include "qt/fixed_window.h"
#include "qt/information_box.h"
#include "qt/panel_list_view.h"
#include "qt/qt_text.h"
#include "support/default_rows.h"
#include "support/main_window_contract.h"
#include "support/qt_list_view_points.h"
#include "support/recording_services.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>

#include <gmock/gmock.h>

namespace kavrena::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The Qt window under the rules both programs' windows obey.
class QtWindowUnderTest final : public MainWindowUnderTest {
public:
    QtWindowUnderTest(InformationBox& box, WholeFileWriter& writer, RunDirectory runDirectory)
        : window_(box, writer, std::move(runDirectory)) {
        window_.showCentred();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
    }

    ToggleList& rows() override { return rows_; }
    bool isOpen() const override { return window_.isVisible(); }
    std::string caption() const override { return toUtf8(window_.windowTitle()); }
    layout::Rect outerFrame() const override { return toLayoutRect(window_.frameGeometry()); }
    layout::Rect primaryScreen() const override {
        return toLayoutRect(QGuiApplication::primaryScreen()->geometry());
    }
    layout::Rect placeOf(const layout::Control& control) const override {
        return toLayoutRect(widget(control).geometry());
    }
    std::string textOf(const layout::Control& control) const override {
        QString text;
        if (const auto* button = qobject_cast<const QPushButton*>(&widget(control)))
            text = button->text();
        else if (const auto* label = qobject_cast<const QLabel*>(&widget(control)))
            text = label->text();
        return toUtf8(text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    }
    bool isTabStop(const layout::Control& control) const override {
        return (widget(control).focusPolicy() & Qt::TabFocus) != 0;
    }
    bool isShownAndEnabled(const layout::Control& control) const override {
        return widget(control).isVisible() && widget(control).isEnabled();
    }
    ControlName focusedControl() const override {
        const QWidget* focus = QApplication::focusWidget();
        return {focus != nullptr ? toUtf8(focus->objectName()) : std::string()};
    }
    int rowsShownWhole() const override {
        const QListWidget& list = *window_.超级列表框1;
        int shown = 0;
        for (int row = 0; row < list.count(); ++row)
            shown += list.viewport()->rect().contains(list.visualItemRect(list.item(row))) ? 1 : 0;
        return shown;
    }
    bool listScrolls() const override {
        const QListWidget& list = *window_.超级列表框1;
        return list.verticalScrollBar()->isVisible() || list.horizontalScrollBar()->isVisible();
    }
    TextRoom roomForCaption(const layout::Control& button) const override {
        const auto& pushButton = static_cast<const QPushButton&>(widget(button));
        QStyleOptionButton option;
        option.initFrom(&pushButton);
        const QRect contents =
            pushButton.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &pushButton);
        return {pushButton.fontMetrics().horizontalAdvance(pushButton.text()), contents.width()};
    }
    // Where the row's text cell lies as the style lays out a checkable row, less the margins
    // the list draws the text with.
    TextRoom roomForRowLabel(int row) const override {
        const QListWidget& list = *window_.超级列表框1;
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.rect = list.visualItemRect(list.item(row));
        option.features =
            QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = list.item(row)->text();
        option.widget = &list;
        const QStyle* style = list.style();
        const QRect cell = style->subElementRect(QStyle::SE_ItemViewItemText, &option, &list);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
        return {list.fontMetrics().horizontalAdvance(option.text) + 2 * margin, cell.width()};
    }
    void focus(const layout::Control& control) override { widget(control).setFocus(); }
    void press(Key key) override {
        static const std::map<Key, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
            {Key::Tab, {Qt::Key_Tab, {}}},       {Key::ShiftTab, {Qt::Key_Tab, Qt::ShiftModifier}},
            {Key::Enter, {Qt::Key_Return, {}}},  {Key::Space, {Qt::Key_Space, {}}},
            {Key::Escape, {Qt::Key_Escape, {}}}, {Key::F1, {Qt::Key_F1, {}}}};
        const auto& [qtKey, modifiers] = keys.at(key);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &window_, qtKey, modifiers);
    }
    void click(const layout::Control& button) override {
        QTest::mouseClick(&widget(button), Qt::LeftButton);
    }

private:
    static layout::Rect toLayoutRect(const QRect& rect) {
        return {rect.x(), rect.y(), rect.width(), rect.height()};
    }
    QWidget& widget(const layout::Control& control) const {
        return *window_.findChild<QWidget*>(toQString(control.name));
    }

    MainWindow window_;
    ListViewToggleList rows_{*window_.超级列表框1};
};

INSTANTIATE_TEST_SUITE_P(Qt, MainWindowContract,
                         ::testing::Values(implementationOf<QtWindowUnderTest>("MainWindow")),
                         windowImplementationName);

// What only the Qt window has: the user's mouse on its rows, its drawing, its flags and its boxes.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.showCentred();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QListWidget& list() { return *window.超级列表框1; }
    QRect rowRect(int row) { return list().visualItemRect(list().item(row)); }
    QPoint rowText(int row) {
        return rowRect(row).topLeft() + QPoint(30, rowRect(row).height() / 2);
    }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(list().viewport(), Qt::LeftButton, modifiers, rowText(row));
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    RecordingBox box;
    RecordingWriter writer;
    MainWindow window{box, writer, {"/run", '/'}};
    ListViewToggleList rows{*window.超级列表框1};
};

// A platform theme (qt6ct) that gives the application its user's font once the window is up, at
// 11 and at 14 points: the texts keep the family and come back to the layout's height, and every
// row and caption stays whole.
TEST(MainWindowUnderAPlatformTheme, KeepsTheLayoutsFontHeightWhenTheThemeSetsTheFontLater) {
    RecordingBox box;
    RecordingWriter writer;
    QtWindowUnderTest window(box, writer, {"/run", '/'});
    const QFont before = QApplication::font();
    for (const int points : {11, 14}) {
        SCOPED_TRACE(points);
        QFont themes = before;
        themes.setFamily(QStringLiteral("DejaVu Serif"));
        themes.setPointSize(points);
        QApplication::setFont(themes);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::font().pixelSize(), layout::kFontPixelHeight);
        EXPECT_EQ(QApplication::font().family(), themes.family());
        expectEveryRowAndCaptionWhole(window);
    }
    QApplication::setFont(before);
}

TEST_F(MainWindowTest, AsksForACloseButtonAloneAndAFixedSize) {
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_EQ(window.windowType(), Qt::Window);
}

// The credits as drawn: the first line begins at the label's top edge, and each line that shows
// is centred, its blank margins left and right equal to within a pixel or two.
TEST_F(MainWindowTest, CreditsAreDrawnFromTheTopEachLineCentred) {
    const QImage drawn = window.标签1->grab().toImage();
    std::map<QRgb, int> colours; // the background is the commonest colour
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x)
            ++colours[drawn.pixel(x, y)];
    }
    const QRgb background = std::ranges::max_element(colours, {}, [](const auto& colour) {
                                return colour.second;
                            })->first;
    const int lineHeight = QFontMetrics(window.标签1->font()).lineSpacing();
    int firstInkRow = -1;
    int linesShown = 0;
    for (int top = 0; top < drawn.height(); top += lineHeight) {
        int left = drawn.width();
        int right = -1;
        for (int y = top; y < std::min(top + lineHeight, drawn.height()); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (drawn.pixel(x, y) == background)
                    continue;
                firstInkRow = firstInkRow < 0 ? y : firstInkRow;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (right < 0)
            continue;
        ++linesShown;
        EXPECT_NEAR(left, drawn.width() - 1 - right, 2) << "line " << linesShown;
    }
    EXPECT_GE(linesShown, 2) << "the credits show no second line";
    EXPECT_GE(firstInkRow, 0);
    EXPECT_LE(firstInkRow, 3) << "the first line does not begin at the top";
}

TEST_F(MainWindowTest, ControlAndShiftClicksNeverSelectASecondRow) {
    clickRow(2);
    clickRow(5, Qt::ControlModifier);
    EXPECT_LE(rows.selectedCount(), 1);
    clickRow(8, Qt::ShiftModifier);
    EXPECT_LE(rows.selectedCount(), 1);
    clickRow(9);
    EXPECT_THAT(rows.selectedRows(), ElementsAre(9));
}

TEST_F(MainWindowTest, KeysInTheListMoveTheSelectionAndSpaceTogglesTheBox) {
    clickRow(0);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_THAT(rows.selectedRows(), ElementsAre(2));
    press(Qt::Key_Space);
    EXPECT_FALSE(rows.isTicked(2));
    EXPECT_TRUE(rows.isTicked(0));
    press(Qt::Key_Space);
    EXPECT_TRUE(rows.isTicked(2));
    EXPECT_EQ(writer.writes, 0);
    EXPECT_THAT(box.shown, IsEmpty());
}

// Counts the pixels of the highlight colour in a row of the rendered list.
int highlightedPixels(QListWidget& view, const QRect& row, int fromX = 0) {
    const QImage image = view.viewport()->grab().toImage();
    const QColor highlight = view.palette().color(QPalette::Active, QPalette::Highlight);
    int count = 0;
    for (int y = row.top(); y <= row.bottom(); ++y) {
        for (int x = std::max(row.left(), fromX); x <= row.right(); ++x)
            count += image.pixelColor(x, y) == highlight ? 1 : 0;
    }
    return count;
}

TEST_F(MainWindowTest, SelectionIsDrawnBehindTheTextAndOnlyWhileTheListHasTheFocus) {
    clickRow(3);
    const QRect row = rowRect(3);
    EXPECT_GT(highlightedPixels(list(), row), 50);
    EXPECT_EQ(highlightedPixels(list(), row, row.right() - 20), 0) << "highlight spans the row";

    window.按钮_生成->setFocus();
    EXPECT_EQ(highlightedPixels(list(), row), 0);
    EXPECT_THAT(rows.selectedRows(), ElementsAre(3));

    window.超级列表框1->setFocus();
    EXPECT_GT(highlightedPixels(list(), row), 50);
    EXPECT_THAT(rows.selectedRows(), ElementsAre(3));
}

TEST_F(MainWindowTest, ClickingABoxTogglesTheTickAndRunsNoCommand) {
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, checkBoxCentre(list(), 6));
    EXPECT_FALSE(rows.isTicked(6));
    EXPECT_EQ(writer.writes, 0);
    EXPECT_THAT(box.shown, IsEmpty());
}

// Runs the check on the message box once it is open: the box's own loop runs the timer.
class WhenABoxOpens {
public:
    explicit WhenABoxOpens(std::function<void(QMessageBox&)> check) {
        QObject::connect(&timer_, &QTimer::timeout, [this, check = std::move(check)] {
            auto* open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (open == nullptr)
                return;
            timer_.stop();
            check(*open);
        });
        timer_.start(10);
    }

private:
    QTimer timer_;
};

// The real message box: while it is open, the window takes no click.
TEST(MainWindowWithItsMessageBox, BoxIsModalToTheWholeProgram) {
    QtInformationBox box;
    RecordingWriter writer;
    MainWindow window(box, writer, {"/run", '/'});
    window.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    struct Seen {
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        bool owned = true;
        Qt::WindowModality modality = Qt::NonModal;
        int writesWhileOpen = -1;
    } seen;
    // Should the click get through, its own box is closed so that the test fails, not hangs.
    QTimer closeStrayBoxes;
    QObject::connect(&closeStrayBoxes, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    const WhenABoxOpens inspector([&](QMessageBox& open) {
        seen = {open.text(),
                open.windowTitle(),
                open.icon(),
                open.standardButtons(),
                open.parentWidget() != nullptr,
                open.windowModality()};
        closeStrayBoxes.start(100);
        // Through the window system, as a person's click comes, so that modality applies.
        for (QPushButton* button : {window.按钮_生成, window.按钮_上移}) {
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                              button->geometry().center());
        }
        seen.writesWhileOpen = writer.writes;
        closeStrayBoxes.stop();
        QTest::mouseClick(open.button(QMessageBox::Ok), Qt::LeftButton);
    });
    QTest::keyClick(window.按钮_生成, Qt::Key_Space);

    // Shown with LF where the message joins its lines with CR LF.
    EXPECT_EQ(seen.text, toQString(GenerateCommand::kSuccessMessage).replace("\r\n", "\n"));
    EXPECT_EQ(seen.title, toQString(GenerateCommand::kCaption));
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);
    EXPECT_FALSE(seen.owned);
    EXPECT_EQ(seen.modality, Qt::ApplicationModal);
    EXPECT_EQ(seen.writesWhileOpen, 1);
    EXPECT_EQ(writer.writes, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // With no window manager to hand the activation back, the window takes it back itself, and
    // the next key goes where the focus was.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 1'000));
    EXPECT_EQ(QGuiApplication::focusWindow(), window.windowHandle());
    EXPECT_EQ(QApplication::focusWidget(), window.按钮_生成);

    // The same click reaches the button once no box is open.
    closeStrayBoxes.start(50);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      window.按钮_生成->geometry().center());
    closeStrayBoxes.stop();
    EXPECT_EQ(writer.writes, 2);
}

// A box as narrow as its text ("到顶啦！") would have its caption cut to an ellipsis by a window
// manager that draws an icon and three buttons beside it, as openbox does (five and a half
// title-bar heights in all); Windows widens its boxes for their captions, and so does this one.
TEST(InformationBox, LeavesItsCaptionRoomBesideTheTitleBarIconAndButtons) {
    QtInformationBox box;
    int width = 0;
    int neededWidth = 0;
    const WhenABoxOpens inspector([&](QMessageBox& open) {
        QFont titleFont = open.font();
        titleFont.setBold(true);
        const int titleBarHeight =
            open.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &open);
        neededWidth =
            QFontMetrics(titleFont).horizontalAdvance(toQString(RowReordering::kCaption)) +
            11 * titleBarHeight / 2;
        width = open.width();
        open.close();
    });
    box.show(RowReordering::kAtTopMessage, RowReordering::kCaption);
    EXPECT_GE(width, neededWidth);
    EXPECT_GT(neededWidth, 0) << "the box never opened";
}

// The window takes no input while a box is open: a box that could be minimised would leave the
// program unusable with nothing on screen to say why. Minimised all the same, it comes back.
TEST(InformationBox, ComesBackAtOnceWhenMinimised) {
    QtInformationBox box;
    bool opened = false;
    bool normalAgain = false;
    const WhenABoxOpens inspector([&](QMessageBox& open) {
        opened = true;
        open.setWindowState(Qt::WindowMinimized);
        normalAgain = QTest::qWaitFor([&] { return isInNormalState(open); }, 2'000);
        open.close();
    });
    box.show(RowReordering::kAtTopMessage, RowReordering::kCaption);
    ASSERT_TRUE(opened) << "the box never opened";
    EXPECT_TRUE(normalAgain);
}

} // namespace
} // namespace kavrena::testing

namespace kavrena::testing {
namespace {

// The list's border as drawn: light falls from the top left, so a sunken border is dark above
// and to the left of the rows and light below and to the right, two lines deep.
TEST_F(MainWindowTest, ListHasASunkenThreeDimensionalBorder) {
    const QImage drawn = list().grab().toImage();
    const int middleX = drawn.width() / 2;
    const int middleY = drawn.height() / 2;
    for (int line = 0; line < 2; ++line) {
        SCOPED_TRACE(line);
        EXPECT_LT(qGray(drawn.pixel(line, middleY)),
                  qGray(drawn.pixel(drawn.width() - 1 - line, middleY)));
        EXPECT_LT(qGray(drawn.pixel(middleX, line)),
                  qGray(drawn.pixel(middleX, drawn.height() - 1 - line)));
    }
}

// A screen reader's user ticks a row and selects another through the rows' own actions, and the
// rows read back as they now are: a tick, a text and a selection that moved.
TEST_F(MainWindowTest, AssistiveTechnologyTicksAndSelectsRowsAndReadsThemBack) {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window.超级列表框1);
    ASSERT_EQ(list->childCount(), kRowCount);
    list->child(6)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    list->child(1)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    click(window.按钮_上移);

    EXPECT_FALSE(rows.isTicked(6));
    EXPECT_EQ(rows.text(0), "数据");
    EXPECT_THAT(rows.selectedRows(), ElementsAre(0));
    const QAccessible::State unticked = list->child(6)->state();
    EXPECT_TRUE(unticked.checkable && !unticked.checked);
    const QAccessible::State moved = list->child(0)->state();
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), "数据");
    EXPECT_TRUE(moved.checked && moved.selected && moved.focused);
    EXPECT_EQ(list->indexOfChild(list->child(kBottomRow)), kBottomRow);
}

} // namespace
} // namespace kavrena::testing
