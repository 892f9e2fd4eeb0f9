#include "main_window.h"

#include "accessibility.h"
#include "fixed_window.h"
#include "model/main_window_layout.h"
#include "panel_list_view.h"
#include "qt_text.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include <algorithm>

namespace kavrena {
namespace {

QPushButton* pushButton(const layout::Control& control, QWidget* parent) {
    auto* button = new QPushButton(toQString(control.text), parent);
    button->setAutoDefault(false); // Enter presses nothing
    button->setDefault(false);
    return button;
}

// The widget of each kind of control.
QWidget* widgetFor(const layout::Control& control, QWidget* parent) {
    switch (control.kind) {
    case layout::ControlKind::ListView:
        return new PanelListView(parent);
    case layout::ControlKind::PushButton:
        return pushButton(control, parent);
    case layout::ControlKind::Label:
        break;
    }
    return new QLabel(parent);
}

} // namespace

template <typename Widget> Widget* MainWindow::control(const layout::Control& control) const {
    return findChild<Widget*>(toQString(control.name), Qt::FindDirectChildrenOnly);
}

// Every control of the layout, named and at its place, in the layout's order; the list.
PanelListView* MainWindow::createControls() {
    for (const layout::Control& control : layout::kControls) {
        QWidget* widget = widgetFor(control, this);
        widget->setObjectName(toQString(control.name));
        widget->setGeometry(control.place.left, control.place.top, control.place.width,
                            control.place.height);
    }
    return control<PanelListView>(layout::超级列表框1);
}

MainWindow::MainWindow(InformationBox& box, WholeFileWriter& writer, RunDirectory runDirectory)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , 超级列表框1(createControls())
    , 按钮_上移(control<QPushButton>(layout::按钮_上移))
    , 按钮_下移(control<QPushButton>(layout::按钮_下移))
    , 按钮_生成(control<QPushButton>(layout::按钮_生成))
    , 标签1(control<QLabel>(layout::标签1))
    , rows_(*超级列表框1)
    , commands_(rows_, writer, box, std::move(runDirectory)) {
    // Qt keeps the first accessible interface it makes for a widget, and a caption or a name
    // set below makes one: its own, unless this program's are known by then.
    installAccessibleInterfaces();
    setWindowTitle(toQString(layout::kCaption));
    setBackgroundRole(QPalette::Button); // the dialog-face colour
    setAutoFillBackground(true);
    setFixedSize(layout::kOuterWidth, layout::kOuterHeight);
    configureControls();
    wireEvents();
    onCreated();
}

MainWindow::~MainWindow() = default;

void MainWindow::configureControls() {
    // The list's one column has a title but no header: the title names the list for assistive
    // technology alone.
    超级列表框1->setAccessibleName(toQString(layout::kListColumnTitle));

    // Laid out from the top and cut at the bottom edge, each line centred and wrapped.
    标签1->setText(toDisplayText(layout::标签1.text));
    标签1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    标签1->setWordWrap(true);
    标签1->setFocusPolicy(Qt::NoFocus);

    // The Tab stops in the layout's order; the list is reached only by a click.
    QWidget* previousStop = nullptr;
    for (const layout::Control& control : layout::kControls) {
        if (control.tabPosition == 0)
            continue;
        auto* stop = this->control<QWidget>(control);
        if (previousStop != nullptr)
            setTabOrder(previousStop, stop);
        previousStop = stop;
    }
}

void MainWindow::wireEvents() {
    for (const layout::Control& button : layout::kControls) {
        if (button.kind == layout::ControlKind::PushButton)
            connect(control<QPushButton>(button), &QPushButton::clicked, this,
                    [this, id = button.id] { commands_.clicked(id); });
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void MainWindow::showCentred() {
    // Placed before the native window exists, the place is that of the frame's top-left
    // corner, and the window manager keeps that corner where it is when the client resizes.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.x() + (screen.width() - layout::kOuterWidth) / 2,
         screen.y() + (screen.height() - layout::kOuterHeight) / 2);
    keepWindowFixed(*this); // creates the native window, so that a platform can say its frame
    fitClientToFrame();
    show();
    activateWindow();
    按钮_生成->setFocus(Qt::ActiveWindowFocusReason);
}

QMargins MainWindow::reportedFrame() const {
    return windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
}

// The outer size includes the frame; the client area is what the frame leaves of it, but never
// less than the controls need.
void MainWindow::fitClientToFrame() {
    appliedFrame_ = reportedFrame();
    setFixedSize(std::max(layout::kOuterWidth - appliedFrame_.left() - appliedFrame_.right(),
                          layout::kMinimumClientWidth),
                 std::max(layout::kOuterHeight - appliedFrame_.top() - appliedFrame_.bottom(),
                          layout::kMinimumClientHeight));
}

// An X11 window manager reports the frame only once it has framed the window, which the first
// paint follows; it may change the frame later too. It reports no frame at all while it shows
// the window full screen, which the window undoes at once (keepWindowFixed): that moment's
// geometry is not the window's, and answering it would undo the window manager's restoring.
bool MainWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    const bool frameMayHaveChanged =
        event->type() == QEvent::Paint || event->type() == QEvent::Move;
    if (!frameMayHaveChanged || !isInNormalState(*this))
        return handled;
    const QMargins frame = reportedFrame();
    if (!frame.isNull() && frame != appliedFrame_) {
        fitClientToFrame();
        if (!centredInItsFrame_)
            centreInItsFrame();
    }
    return handled;
}

// Placed at start for the outer size of the layout; where the frame is taller or wider than
// Windows' the client keeps its floor and the window outgrows that size, so once the frame is
// known the window is centred again by its real outer size. Only then: a window the user has
// moved stays where it was put.
void MainWindow::centreInItsFrame() {
    centredInItsFrame_ = true;
    const QSize outer = size().grownBy(appliedFrame_);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.x() + (screen.width() - outer.width()) / 2,
         screen.y() + (screen.height() - outer.height()) / 2);
}

void MainWindow::onCreated() {
    fillDefaultRows(rows_);
}

} // namespace kavrena
