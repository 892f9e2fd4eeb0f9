// Starts Qt, shows the one window and runs the event loop until it is closed.
#include "model/main_window_layout.h"
#include "posix/atomic_file_writer.h"
#include "qt/information_box.h"
#include "qt/interface_font.h"
#include "qt/main_window.h"
#include "qt/own_plugins_only.h"

#include <QApplication>
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QResource>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

QtMessageHandler qtDefaultHandler = nullptr;

// Without XDG_RUNTIME_DIR Qt warns on standard error and uses a private folder of its own in
// its place, which works: there is nothing for the user to do about it.
bool isRuntimeDirectoryWarning(QtMsgType type, const QString& message) {
    return type == QtWarningMsg && message.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set");
}

void passOnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!isRuntimeDirectoryWarning(type, message))
        qtDefaultHandler(type, context, message);
}

// What Qt says while it looks for a display, held until it has one: where the X server does not
// answer and Wayland does, its notes on the X server it could not reach are no concern of the
// user. Should no display open, all of it is said after all.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString message;
};
QList<HeldMessage> messagesAtStart;

void passOn(const HeldMessage& held) {
    const QMessageLogContext context(nullptr, 0, nullptr,
                                     held.category.isNull() ? nullptr : held.category.constData());
    passOnMessage(held.type, context, held.message);
}

// Qt ends the program when it finds no display to open; no box can appear then, so say so
// plainly, with a status of our own rather than an abort.
void holdMessageAtStart(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        messagesAtStart.append({type, QByteArray(context.category), message});
        return;
    }
    for (const HeldMessage& held : std::as_const(messagesAtStart))
        passOn(held);
    std::fprintf(stderr,
                 "kavrena: 无法显示窗口：没有可用的显示。\n"
                 "kavrena: cannot show the window: no display could be opened (%s)\n",
                 qPrintable(message));
    std::_Exit(2);
}

// Once a display is open: what Qt said of the platforms it tried and left is dropped.
void passOnMessagesOfTheStart() {
    for (const HeldMessage& held : std::as_const(messagesAtStart)) {
        if (!held.category.startsWith("qt.qpa.xcb") && !held.category.startsWith("qt.qpa.plugin"))
            passOn(held);
    }
    messagesAtStart.clear();
}

// A fixed window centred on the screen, whose title bar offers only moving and closing: an X11
// window manager can be told all of that, a Wayland compositor only part (a Wayland client
// cannot place its window, and where the compositor draws no title bar, Qt draws one of its own
// with every button). So in a Wayland session the window goes to the session's X server
// (Xwayland) where there is one, and to Wayland where there is none or it does not answer (a
// DISPLAY left from elsewhere, an Xwayland that failed to start). KDE's compositor is the
// exception: it frames, centres and keeps a fixed Wayland window as it would an X one, while at
// a fractional scale it stretches Xwayland's windows as pictures, blurred; in KDE's sessions the
// window stays on Wayland. A platform the user names is kept.
bool isKdeSession() {
    const QList<QByteArray> desktops = qgetenv("XDG_CURRENT_DESKTOP").split(':');
    return desktops.contains("KDE") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void preferTheXServer() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    qputenv("QT_QPA_PLATFORM", isKdeSession() ? "wayland;xcb" : "xcb;wayland");
}

QIcon programIcon() {
    QIcon icon;
    // The sizes a title bar and a taskbar draw; X11 is sent every size set here, so the large
    // ones stay with the installed icon theme.
    // Each as 8-bit RGBA pixels, row by row, wrapped where the resource holds them.
    for (const int size : {16, 24, 32, 48, 64}) {
        const QResource pixels(QStringLiteral(":/icons/kavrena-%1.rgba").arg(size));
        const qsizetype bytesPerLine = qsizetype{size} * 4;
        if (pixels.size() != bytesPerLine * size)
            continue;
        icon.addPixmap(QPixmap::fromImage(
            QImage(pixels.data(), size, size, bytesPerLine, QImage::Format_RGBA8888)));
    }
    return icon;
}

} // namespace

int main(int argc, char* argv[]) {
    // The program reads no command line: Qt is given the program's name alone.
    int qtArgc = argc > 0 ? 1 : 0;
    preferTheXServer();
    kavrena::loadPluginsOnlyFromQtsOwnFolders();
    qtDefaultHandler = qInstallMessageHandler(holdMessageAtStart);
    QApplication app(qtArgc, argv);
    qInstallMessageHandler(passOnMessage);
    passOnMessagesOfTheStart();
    kavrena::useInterfaceFontAtLayoutHeight();

    QApplication::setApplicationName(QStringLiteral(KAVRENA_PRODUCT_NAME));
    QApplication::setApplicationVersion(QStringLiteral(KAVRENA_VERSION));
    // No display name: Qt would append it to every window's title, the boxes' included, and a
    // window manager would show "信息 — " and the window's caption where the caption is "信息".
    QGuiApplication::setDesktopFileName(QStringLiteral("kavrena"));
    QApplication::setWindowIcon(programIcon());

    kavrena::QtInformationBox box;
    // Opened once: every save goes into this folder, even after it has been renamed.
    const kavrena::OpenedDirectory runDirectory(kavrena::runDirectoryOfThisProgram().path);
    kavrena::AtomicFileWriter writer(runDirectory);
    try {
        kavrena::MainWindow window(box, writer, {runDirectory.path(), '/'});
        window.showCentred();
        return QApplication::exec();
    } catch (const std::exception&) {
        box.show(kavrena::layout::kStartFailureMessage, kavrena::layout::kCaption);
        return EXIT_FAILURE;
    }
}
