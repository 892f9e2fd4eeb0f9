/*
 * Provides a private X display for one test program, plus helpers that drive that display from
 * outside through command-line tools. runToEnd is the single path through which xdotool and xprop
 * are run; it turns a nonzero exit, a crash or a timeout into an empty optional. VirtualDisplay
 * either starts Xvfb itself or wraps a display that already exists, and hands its environment to
 * XInput, whose methods all run against that environment. The free functions parse the text output
 * of xprop, xwininfo and session scripts.
 */
#include "x_session.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

namespace kavrena::testing {

std::optional<QString> runToEnd(const QString& program, const QStringList& arguments,
                                const QProcessEnvironment& environment, int timeoutMs) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // On timeout the process is killed and its output is dropped, so a caller never sees partial
    // output.
    const bool finished = process.waitForFinished(timeoutMs);
    if (!finished)
        process.kill();
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

std::map<QString, QString> nameValueLines(const QString& output) {
    std::map<QString, QString> fields;
    for (const QString& line : output.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        // equals > 0 skips lines with no '=' and lines that start with '='. The value keeps
        // everything after the first '=', so "A=b=c" maps A to "b=c", and a repeated name keeps
        // its last value.
        if (equals > 0)
            fields[line.left(equals)] = line.mid(equals + 1);
    }
    return fields;
}

VirtualDisplay::VirtualDisplay() {
    // Xvfb picks a free display and prints its number.
    server_.setProgram(QStringLiteral("bash"));
    server_.setArguments({QStringLiteral(KAVRENA_XVFB_SCRIPT)});
    // Keeps stderr separate so that warnings from the script cannot be read as the display number.
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    server_.start();
    // If the server does not start within 10 s, name_ stays empty and isRunning() returns false.
    if (!server_.waitForStarted(10'000))
        return;
    QElapsedTimer clock;
    clock.start();
    // Polls in 100 ms steps for up to 15 s until a whole line has arrived. A printed "99" becomes
    // ":99". An empty line leaves the display marked as not running.
    while (!server_.canReadLine() && clock.elapsed() < 15'000)
        server_.waitForReadyRead(100);
    const QString number = QString::fromLatin1(server_.readLine()).trimmed();
    if (!number.isEmpty())
        name_ = QLatin1Char(':') + number;
}

VirtualDisplay::VirtualDisplay(QString name, const QProcessEnvironment& environment)
    : name_(std::move(name))
    , environment_(environment) {}

VirtualDisplay::~VirtualDisplay() {
    // Covers both a wrapped display, which never started server_, and a failed start. Only a
    // server this object started is stopped.
    if (server_.state() == QProcess::NotRunning)
        return;
    server_.terminate();
    // Asks the server to terminate first and kills it only after 5 s.
    if (!server_.waitForFinished(5'000))
        server_.kill();
    server_.waitForFinished(5'000);
}

QProcessEnvironment VirtualDisplay::environment() const {
    QProcessEnvironment environment = environment_;
    environment.insert(QStringLiteral("DISPLAY"), name_);
    // Forces Qt onto X and removes WAYLAND_DISPLAY, so a program started with this environment
    // draws on this display rather than on a host Wayland session.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

std::optional<QString> XInput::run(const QStringList& arguments) const {
    return runToEnd(QStringLiteral("xdotool"), arguments, environment_);
}

std::optional<QString> XInput::waitForWindow(const QString& name, int timeoutMs) const {
    // The name is escaped and anchored so that it matches only the whole title. For example, "a.b"
    // becomes "^a\.b$", which does not match "axb" or "a.bc".
    const QString exactly = QLatin1Char('^') + QRegularExpression::escape(name) + QLatin1Char('$');
    QElapsedTimer clock;
    clock.start();
    // A do-while, so at least one search runs even with a timeout of 0; waitUntilGone relies on
    // that.
    do {
        const auto found = run({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                QStringLiteral("--name"), exactly});
        if (found && !found->isEmpty())
            return found->split(QLatin1Char('\n')).constFirst();
        QThread::msleep(50);
    } while (clock.elapsed() < timeoutMs);
    return std::nullopt;
}

bool XInput::waitUntilGone(const QString& name, int timeoutMs) const {
    QElapsedTimer clock;
    clock.start();
    do {
        // A timeout of 0 makes this a single search, so a window counts as gone on the first
        // failed lookup.
        if (!waitForWindow(name, 0))
            return true;
        QThread::msleep(50);
    } while (clock.elapsed() < timeoutMs);
    return false;
}

void XInput::clickAt(const QString& window, int x, int y) const {
    // The coordinates are relative to the given window, and button 1 is clicked there.
    run({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x),
         QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
}

void XInput::key(const QString& keys) const {
    // Space-separated keys become separate xdotool arguments, pressed 30 ms apart. For example,
    // "ctrl+a Delete" gives two key arguments.
    run(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")} +
        keys.split(QLatin1Char(' ')));
}

void XInput::focus(const QString& window) const {
    // --sync makes xdotool wait until the focus has actually moved before returning.
    run({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
}

QString XInput::shownTitle(const QString& window) const {
    // _NET_WM_NAME(UTF8_STRING) = "信息"
    const QString line =
        runToEnd(QStringLiteral("xprop"),
                 {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_NAME")}, environment_)
            .value_or(QString());
    const qsizetype open = line.indexOf(QLatin1Char('"'));
    // Takes the text between the first and the last double quote on the line. A failed xprop gives
    // an empty line and therefore an empty title.
    return open < 0 ? QString() : line.mid(open + 1, line.lastIndexOf(QLatin1Char('"')) - open - 1);
}

QStringList values(const QString& xpropLine) {
    const qsizetype equals = xpropLine.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {};
    // Everything after the first '=' is split at commas and each part is trimmed. For example,
    // "X(CARDINAL) = 1, 2" gives "1" and "2".
    QStringList parts = xpropLine.mid(equals + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = part.trimmed();
    return parts;
}

std::vector<int> cardinals(const QString& xpropLine) {
    std::vector<int> numbers;
    for (const QString& value : values(xpropLine))
        numbers.push_back(value.toInt());
    return numbers;
}

QRect clientArea(const QString& xwininfo) {
    auto field = [&](const QString& name) {
        // Finds the first occurrence of the label and reads the number on the rest of that line; a
        // missing label gives -1. For example, "  Width: 640\n" gives 640.
        const qsizetype at = xwininfo.indexOf(name);
        return at < 0 ? -1
                      : xwininfo.mid(at + name.size())
                            .section(QLatin1Char('\n'), 0, 0)
                            .trimmed()
                            .toInt();
    };
    // QRect takes x, y, width and height in that order.
    return {field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"),
            field("Height:")};
}

} // namespace kavrena::testing
