// A private X server for one test program, and the real input a person would give it.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace kavrena::testing {

// How long a test waits for what the program must do: a wait ends as soon as it happens, and
// this is long enough for a sanitizer build starting beside the rest of the suite on 2 cores.
inline constexpr int kPatienceMs = 30'000;

// The size of the screens the tests start (tools/xvfb.sh).
inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;

// A path as a program's argument.
inline QString pathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Runs a program to its end within the time limit: its standard output, trimmed, or nothing
// when it did not start, ran over, crashed or failed.
std::optional<QString> runToEnd(const QString& program, const QStringList& arguments,
                                const QProcessEnvironment& environment, int timeoutMs = 10'000);

// The "name=value" lines of a program's output; other lines are passed over.
std::map<QString, QString> nameValueLines(const QString& output);

// The values of an xprop list, "NAME(TYPE) = A, B, C"; empty when the property is not set.
QStringList values(const QString& xpropLine);
std::vector<int> cardinals(const QString& xpropLine);
// The client area from xwininfo's "Absolute upper-left X:", "Width:" and the like.
QRect clientArea(const QString& xwininfo);

class VirtualDisplay {
public:
    VirtualDisplay(); // starts Xvfb on a free display
    // A display that runs already, and the environment its programs need besides DISPLAY.
    VirtualDisplay(QString name, const QProcessEnvironment& environment);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool isRunning() const { return !name_.isEmpty(); }
    // ":N"
    const QString& name() const { return name_; }
    // The environment of a program that is to appear on this display.
    QProcessEnvironment environment() const;

private:
    QProcess server_;
    QString name_;
    QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
};

// xdotool against one display.
class XInput {
public:
    explicit XInput(const VirtualDisplay& display)
        : environment_(display.environment()) {}

    // xdotool's output, trimmed; nothing when it failed.
    std::optional<QString> run(const QStringList& arguments) const;
    // The id of the visible window whose name is exactly the given one, waiting up to the timeout.
    std::optional<QString> waitForWindow(const QString& name, int timeoutMs = kPatienceMs) const;
    bool waitUntilGone(const QString& name, int timeoutMs = kPatienceMs) const;

    void clickAt(const QString& window, int x, int y) const;
    void key(const QString& keys) const;
    void focus(const QString& window) const;
    // The title a window manager shows: the window's _NET_WM_NAME.
    QString shownTitle(const QString& window) const;

private:
    QProcessEnvironment environment_;
};

} // namespace kavrena::testing
