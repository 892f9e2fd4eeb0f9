// The Linux program under real window managers: the frame they put around it is part of its
// fixed outer size, they offer only what a window of fixed size and place allows, and whatever
// they are asked to do with it, it stays where it was at its own size. openbox honours a fixed
// size but offers minimising and full screen to every ordinary window; IceWM honours the Motif
// hints too, but offers full screen all the same.
#include "kavrena_on_x.h"

#include <QElapsedTimer>
#include <QRect>
#include <QThread>

#include <functional>

#include <gmock/gmock.h>

// Shows a rectangle in a failure as x,y w×h.
inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height();
}

namespace kavrena::testing {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Not;

struct WindowManager {
    const char* name;
    // Whether it takes minimising away from a window whose Motif hints do not allow it.
    bool honoursMotifFunctions;
};

void PrintTo(const WindowManager& manager, std::ostream* out) {
    *out << manager.name;
}

QString run(const QString& program, const QStringList& arguments,
            const QProcessEnvironment& environment) {
    return runToEnd(program, arguments, environment).value_or(QString());
}

class KavrenaUnderAWindowManager : public KavrenaOnX,
                                   public ::testing::WithParamInterface<WindowManager> {
protected:
    void SetUp() override {
        ASSERT_TRUE(program->display().isRunning()) << "no X server";
        windowManager.setProcessEnvironment(environment());
        ASSERT_TRUE(startWindowManager()) << "the window manager did not start: "
                                          << windowManager.readAllStandardError().toStdString()
                                          << windowManager.readAllStandardOutput().toStdString();
        KavrenaOnX::SetUp();
    }

    void TearDown() override {
        KavrenaOnX::TearDown();
        windowManager.kill();
        windowManager.waitForFinished(5'000);
    }

    QProcessEnvironment environment() const { return program->display().environment(); }

    // Started again when it ends at once: with many X servers starting beside it, a window
    // manager's first connection to a server that already answers others was refused now and
    // then ("Can't open display").
    bool startWindowManager() {
        constexpr int kAttempts = 3;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            windowManager.start(QString::fromLatin1(GetParam().name), QStringList{});
            if (!windowManager.waitForStarted(10'000))
                return false;
            const bool ended = !holdsSteadily(
                [&] {
                    return run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}, environment())
                        .contains('#');
                },
                [&] { return windowManager.waitForFinished(0); });
            if (!ended)
                return true;
            windowManager.kill();
            windowManager.waitForFinished(5'000);
        }
        return false;
    }

    QString property(const QString& ofWindow, const char* name) const {
        return run("xprop", {"-id", ofWindow, QString::fromLatin1(name)}, environment());
    }

    QRect clientAreaOf(const QString& ofWindow) const {
        return clientArea(run("xwininfo", {"-id", ofWindow}, environment()));
    }

    // Shown in its normal state: not minimised, maximised or full screen.
    bool isShownNormally(const QString& ofWindow) const {
        const QString states = property(ofWindow, "_NET_WM_STATE");
        return !states.contains("_NET_WM_STATE_FULLSCREEN") &&
               !states.contains("_NET_WM_STATE_MAXIMIZED") &&
               !states.contains("_NET_WM_STATE_HIDDEN") &&
               property(ofWindow, "WM_STATE").contains("window state: Normal") &&
               run("xwininfo", {"-id", ofWindow}, environment()).contains("IsViewable");
    }

    // Whether the condition comes to hold within the patience and then goes on holding for a
    // second: a window manager and the program may exchange a few configurations before both
    // are done, and the last one counts. No longer waited for once it is hopeless.
    static bool holdsSteadily(
        const std::function<bool()>& condition,
        const std::function<bool()>& hopeless = [] { return false; }) {
        constexpr int kStepMs = 100;
        constexpr int kStepsThatMakeASecond = 10;
        QElapsedTimer clock;
        clock.start();
        int heldFor = 0;
        while (clock.elapsed() < kPatienceMs && !hopeless()) {
            heldFor = condition() ? heldFor + 1 : 0;
            if (heldFor == kStepsThatMakeASecond)
                return true;
            QThread::msleep(kStepMs);
        }
        return false;
    }

    QProcess windowManager;
};

// left, right, top, bottom, as the window manager reports them.
TEST_P(KavrenaUnderAWindowManager, OuterSizeIncludesTheFrameAndStaysCentred) {
    std::vector<int> frame;
    auto expectedClient = [&] {
        return kCentredWindow.adjusted(frame[0], frame[2], -frame[1], -frame[3]);
    };
    const bool framedAtItsSize = holdsSteadily([&] {
        frame = cardinals(property(window, "_NET_FRAME_EXTENTS"));
        return frame.size() == 4 && clientAreaOf(window) == expectedClient();
    });
    ASSERT_EQ(frame.size(), 4u) << "the window manager reported no frame";
    EXPECT_GT(frame[2], 0) << "no title bar";
    EXPECT_TRUE(framedAtItsSize) << "the client area is "
                                 << ::testing::PrintToString(clientAreaOf(window));
}

// What the window manager offers the user for the window, and for a box.
TEST_P(KavrenaUnderAWindowManager, OffersToMoveAndCloseButNeverToResizeOrMaximise) {
    auto allowedActions = [&](const QString& ofWindow) {
        QStringList actions;
        holdsSteadily([&] {
            actions = values(property(ofWindow, "_NET_WM_ALLOWED_ACTIONS"));
            return !actions.isEmpty();
        });
        return actions;
    };
    auto expectOnlyWhatAFixedWindowAllows = [&](const QStringList& actions) {
        EXPECT_THAT(actions,
                    AllOf(Contains("_NET_WM_ACTION_MOVE"), Contains("_NET_WM_ACTION_CLOSE"),
                          Not(Contains("_NET_WM_ACTION_RESIZE")),
                          Not(Contains("_NET_WM_ACTION_MAXIMIZE_HORZ")),
                          Not(Contains("_NET_WM_ACTION_MAXIMIZE_VERT"))));
        if (GetParam().honoursMotifFunctions) {
            EXPECT_THAT(actions, Not(Contains("_NET_WM_ACTION_MINIMIZE")));
        }
    };

    expectOnlyWhatAFixedWindowAllows(allowedActions(window));
    click(kGenerateButton);
    const auto box = input.waitForWindow(kInformationCaption);
    ASSERT_TRUE(box.has_value());
    expectOnlyWhatAFixedWindowAllows(allowedActions(*box));
    closeBox(kInformationCaption);
}

// Moved by the user first: the window goes back to where the user put it, not to the centre.
TEST_P(KavrenaUnderAWindowManager, StaysWhereItWasAtItsSizeWhateverTheWindowManagerIsAsked) {
    input.run({"windowmove", window, "100", "120"});
    QRect placed;
    ASSERT_TRUE(holdsSteadily([&] {
        placed = clientAreaOf(window);
        return placed.x() < kCentredWindow.x() && isShownNormally(window);
    })) << "the window could not be moved";

    const QString id = window;
    const std::vector<std::pair<QString, QStringList>> requests = {
        {"wmctrl", {"-i", "-r", id, "-b", "add,fullscreen"}},
        {"wmctrl", {"-i", "-r", id, "-b", "add,maximized_vert,maximized_horz"}},
        {"wmctrl", {"-i", "-r", id, "-b", "add,maximized_vert"}},
        {"xdotool", {"windowminimize", id}},
        {"wmctrl", {"-i", "-r", id, "-b", "add,fullscreen"}},
    };
    for (const auto& [program, arguments] : requests) {
        run(program, arguments, environment());
        EXPECT_TRUE(holdsSteadily([&] {
            return isShownNormally(window) && clientAreaOf(window) == placed;
        })) << program.toStdString()
            << ' ' << arguments.join(' ').toStdString() << ": the window is at "
            << ::testing::PrintToString(clientAreaOf(window)) << " with "
            << property(window, "_NET_WM_STATE").toStdString();
    }
}

// The box blocks the window; minimised, it would leave the program unusable with nothing on
// screen to say why. It comes back at once, and closing it gives the window back.
TEST_P(KavrenaUnderAWindowManager, ABoxThatIsMinimisedComesBackAtOnce) {
    click(kGenerateButton);
    const auto box = input.waitForWindow(kInformationCaption);
    ASSERT_TRUE(box.has_value());
    input.run({"windowminimize", *box});
    EXPECT_TRUE(holdsSteadily([&] { return isShownNormally(*box); }));
    closeBox(kInformationCaption);
    input.focus(window);
    input.key(QStringLiteral("Escape"));
    EXPECT_TRUE(process.waitForFinished(kPatienceMs)) << "the window took no key after the box";
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, KavrenaUnderAWindowManager,
                         ::testing::Values(WindowManager{"openbox", false},
                                           WindowManager{"icewm", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kavrena::testing
