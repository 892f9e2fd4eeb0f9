#include "fixed_window.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace kavrena {
namespace {

constexpr Qt::WindowStates kStatesRefused =
    Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kHintsFunctionsAndDecorations = (1U << 0) | (1U << 1);
constexpr std::uint32_t kFunctionMove = 1U << 2;
constexpr std::uint32_t kFunctionClose = 1U << 5;
constexpr std::uint32_t kDecorationBorder = 1U << 1;
constexpr std::uint32_t kDecorationTitle = 1U << 3;
constexpr std::uint32_t kDecorationMenu = 1U << 4;

// Qt's own Motif hints always allow resizing and ask for a resize border, which a window
// manager that honours them (IceWM does) then offers. These allow moving and closing only,
// with a title bar, its menu and a plain border.
void offerMoveAndCloseOnly(const QWidget& window) {
    // Not on X11 (the offscreen platform may offer the interface with no connection behind it):
    // no Motif hints.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return;
    static constexpr char kName[] = "_MOTIF_WM_HINTS";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName),
                              nullptr),
        &std::free);
    if (atom == nullptr)
        return;
    const std::uint32_t hints[] = {kHintsFunctionsAndDecorations, kFunctionMove | kFunctionClose,
                                   kDecorationBorder | kDecorationTitle | kDecorationMenu, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), atom->atom, atom->atom, 32,
                        std::size(hints), hints);
    xcb_flush(connection);
}

// Some window managers offer minimising and full screen to every ordinary window whatever its
// hints (openbox does): the window then goes back to its normal state at once.
class NormalStateKeeper final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange) {
            auto* window = static_cast<QWidget*>(watched);
            if (!isInNormalState(*window))
                QMetaObject::invokeMethod(window, "showNormal", Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

bool isInNormalState(const QWidget& window) {
    return !(window.windowState() & kStatesRefused);
}

void keepWindowFixed(QWidget& window) {
    window.winId();
    offerMoveAndCloseOnly(window);
    window.installEventFilter(new NormalStateKeeper(&window));
}

} // namespace kavrena
