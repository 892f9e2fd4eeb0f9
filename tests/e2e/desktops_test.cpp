// The Linux program on the desktops people run, read and driven as a screen reader does: GNOME's
// compositor and weston in Wayland sessions, and X11 with GNOME's interface font, a large
// desktop font or a doubled scale. On each the window holds every control whole and all eighteen
// rows, 生成plist pressed over AT-SPI writes the exact file, and standard error stays empty.
#include "accessible_tree.h"
#include "kavrena_on_x.h"
#include "linux_program.h"

#include "support/default_rows.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLibraryInfo>
#include <QRect>
#include <QThread>

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace kavrena::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

struct Desktop {
    const char* name;
    const char* kind; // as desktop-session.sh names it
    const char* font; // the desktop's interface font; empty: no GTK platform theme
    QStringList programEnvironment;
    bool withoutRuntimeDirectory = false;
    // Qt's platform plugins without the Wayland one, as the README's packages install them on
    // Debian 12.
    bool withoutWaylandPlugin = false;
};

void PrintTo(const Desktop& desktop, std::ostream* out) {
    *out << desktop.name;
}

// A rectangle written as [x, y, width, height], as the assistive client and KWin's script print
// them; null when it is not one.
QRect rectOf(const QJsonValue& value) {
    const QJsonArray box = value.toArray();
    return box.size() == 4 ? QRect(box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt())
                           : QRect();
}

QRect extentsOf(const QJsonObject& accessible) {
    return rectOf(accessible["extents"]);
}

// Kavrena started on a desktop of its own.
class KavrenaStartedOnADesktop : public ::testing::Test {
protected:
    void startOn(const Desktop& desktop) {
        const auto started = runToEnd("bash",
                                      {KAVRENA_DESKTOP_SESSION_SCRIPT, "start", sessionDirectory(),
                                       desktop.kind, desktop.font},
                                      QProcessEnvironment::systemEnvironment(), kPatienceMs);
        ASSERT_TRUE(started.has_value()) << "the desktop " << desktop.kind << " did not start";
        for (const char* inherited :
             {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP",
              "XDG_CONFIG_HOME", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "QT_SCALE_FACTOR"})
            session.remove(inherited);
        for (const auto& [name, value] : nameValueLines(*started))
            session.insert(name, value);

        QProcessEnvironment programSession = session;
        for (const QString& setting : desktop.programEnvironment)
            programSession.insert(setting.section('=', 0, 0), setting.section('=', 1));
        if (desktop.withoutRuntimeDirectory)
            programSession.remove("XDG_RUNTIME_DIR");
        fs::create_directories(runDirectory);
        fs::copy_file(linuxProgram(), runDirectory / "kavrena");
        program.setProcessEnvironment(programSession);
        const QString executable = QString::fromStdString((runDirectory / "kavrena").string());
        if (desktop.withoutWaylandPlugin)
            startWithoutQtsWaylandPlugin(executable);
        else
            program.start(executable, QStringList{});
        ASSERT_TRUE(program.waitForStarted(kPatienceMs));
    }

    void TearDown() override {
        program.kill();
        program.waitForFinished(5'000);
        runToEnd("bash", {KAVRENA_DESKTOP_SESSION_SCRIPT, "stop", sessionDirectory()},
                 QProcessEnvironment::systemEnvironment(), kPatienceMs);
    }

    // Qt's plugins as they are, but for the Wayland platform plugins: the program sees, in a
    // mount namespace of its own, a folder of links to the other platform plugins in place of
    // Qt's own platforms folder.
    void startWithoutQtsWaylandPlugin(const QString& executable) {
        const fs::path installed =
            fs::path(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString()) / "platforms";
        const fs::path platforms = scratch.path() / "platforms";
        fs::create_directories(platforms);
        for (const auto& entry : fs::directory_iterator(installed)) {
            if (!entry.path().filename().string().starts_with("libqwayland"))
                fs::copy_file(entry.path(), platforms / entry.path().filename());
        }
        program.start("unshare",
                      {"--mount", "--", "sh", "-c", "mount --bind \"$1\" \"$2\" && exec \"$3\"",
                       "sh", QString::fromStdString(platforms.string()),
                       QString::fromStdString(installed.string()), executable});
    }

    QString sessionDirectory() const {
        return QString::fromStdString((scratch.path() / "session").string());
    }

    // The program's tree once it shows what is asked for, and once `settled` holds of it when
    // given; the last tree read when the patience runs out.
    QJsonObject treeShowing(const QString& role, const QString& name,
                            const std::function<bool(const QJsonObject&)>& settled = {}) {
        QElapsedTimer clock;
        clock.start();
        QJsonObject tree;
        do {
            tree =
                QJsonDocument::fromJson(
                    runAccessibilityClient(session, {"tree", KAVRENA_PRODUCT_NAME}).value_or("{}"))
                    .object();
            const QJsonObject shown = findAccessible(tree, role, name);
            if (!shown.isEmpty() && (!settled || settled(shown)))
                break;
        } while (clock.elapsed() < kPatienceMs);
        return tree;
    }

    void press(const QString& button) {
        runAccessibilityClient(session,
                               {"act", KAVRENA_PRODUCT_NAME, "push button", button, "Press"});
    }

    ScratchDirectory scratch;
    fs::path runDirectory = scratch.path() / "运行 目录";
    QProcessEnvironment session = QProcessEnvironment::systemEnvironment();
    QProcess program;
};

class KavrenaOnADesktop : public KavrenaStartedOnADesktop,
                          public ::testing::WithParamInterface<Desktop> {
protected:
    void SetUp() override { startOn(GetParam()); }
};

// Whether the window's list has rows, each wholly in the list.
bool everyRowWhole(const QJsonObject& window) {
    const QJsonObject list = findAccessible(window, "list");
    const QJsonArray rows = list["children"].toArray();
    return !rows.isEmpty() && std::ranges::all_of(rows, [&](const QJsonValue& row) {
        return extentsOf(list).contains(extentsOf(row.toObject()));
    });
}

TEST_P(KavrenaOnADesktop, HoldsEveryControlAndRowWholeAndGeneratesWithNothingOnStandardError) {
    // A desktop may hand the program its font a moment after the window shows, and the program
    // then sets its own height again: the rows are read once they have settled, and a window
    // whose rows stay cut still fails below.
    const QJsonObject window =
        findAccessible(treeShowing("frame", kCaption, everyRowWhole), "frame", kCaption);
    ASSERT_FALSE(window.isEmpty()) << "no window captioned " << kCaption.toStdString();
    const QRect client = extentsOf(window);
    const QJsonObject list = findAccessible(window, "list");
    EXPECT_TRUE(client.contains(extentsOf(list))) << "the list is cut";
    const QJsonArray rows = list["children"].toArray();
    EXPECT_EQ(rows.size(), ToggleCatalogue::entryCount());
    for (const auto& row : rows) {
        EXPECT_TRUE(extentsOf(list).contains(extentsOf(row.toObject())))
            << row.toObject()["name"].toString().toStdString() << " is not wholly in the list";
    }
    for (const layout::Control& control : layout::kControls) {
        if (control.kind != layout::ControlKind::PushButton)
            continue;
        const QJsonObject button = findAccessible(window, "push button", toQString(control.text));
        EXPECT_TRUE(client.contains(extentsOf(button))) << control.name;
    }
    EXPECT_TRUE(client.contains(extentsOf(findAccessible(window, "label")))) << "the credits";

    press(toQString(layout::按钮_生成.text));
    const QJsonObject box =
        findAccessible(treeShowing("alert", kInformationCaption), "alert", kInformationCaption);
    ASSERT_FALSE(box.isEmpty()) << "no box";
    EXPECT_THAT(findAccessible(box, "label")["name"].toString().toStdString(),
                ::testing::StartsWith("文件生成成功"));
    press(findAccessible(box, "push button")["name"].toString()); // OK, in the session's language
    EXPECT_EQ(readFile(runDirectory / "WeeWindowListSetting.plist"), defaultDocument());

    program.kill();
    program.waitForFinished(5'000);
    EXPECT_THAT(program.readAllStandardError().toStdString(), IsEmpty());
}

const Desktop kGnome{"GnomeWayland", "gnome", "Cantarell 11", {}};
// KWin as the compositor of a session that does not say it is KDE's: the window goes to
// Xwayland, as on every desktop but KDE's.
const Desktop kKWin{"KWinOutsideKde", "kde", "", {}};
const Desktop kPlasma{"PlasmaWaylandAt150Percent", "plasma", "", {}};

INSTANTIATE_TEST_SUITE_P(
    Desktops, KavrenaOnADesktop,
    ::testing::Values(
        kGnome, kKWin, kPlasma, Desktop{"GnomeWaylandLargeFont", "gnome", "Cantarell 14", {}},
        Desktop{"GnomeWaylandWithoutXwayland", "gnome-wayland", "Cantarell 11", {}},
        Desktop{"GnomeWaylandWithoutQtsWaylandPlugin", "gnome", "Cantarell 11", {}, false, true},
        Desktop{"WestonWithXwayland", "weston", "", {}},
        Desktop{"WestonWithoutXwayland", "wayland", "", {}},
        // An X display named that no X server serves: a variable left from elsewhere, an
        // Xwayland that failed to start.
        Desktop{"WestonWithADisplayNobodyServes", "wayland", "", {"DISPLAY=:999"}},
        Desktop{"GnomeFontOnX11", "x11", "Cantarell 11", {}},
        Desktop{"LargeDesktopFontOnX11", "x11", "Cantarell 14", {}},
        Desktop{"DoubleScaleOnX11", "x11", "", {"QT_SCALE_FACTOR=2"}},
        Desktop{"NoRuntimeDirectoryOnX11", "x11", "Cantarell 11", {}, true},
        Desktop{"Qt6ctAt11PointsDarkOnX11", "x11", "qt6ct:Cantarell 11", {}},
        Desktop{"Qt6ctAt14PointsDarkOnX11", "x11", "qt6ct:Cantarell 14", {}},
        // How GNOME's users match Qt programs to GTK ones: a style with roomier rows.
        Desktop{"AdwaitaStyleOnGnome", "gnome", "Cantarell 11", {"QT_STYLE_OVERRIDE=Adwaita"}},
        Desktop{
            "AdwaitaDarkStyleOnX11", "x11", "Cantarell 11", {"QT_STYLE_OVERRIDE=Adwaita-Dark"}}),
    [](const ::testing::TestParamInfo<Desktop>& info) { return std::string(info.param.name); });

// GNOME's and KDE's compositors frame the window themselves, through Xwayland, and say what
// they offer. KWin offers minimising to every window whatever its hints say; the window then
// returns to its normal state at once, as under openbox.
struct FramingCompositor {
    Desktop desktop;
    QStringList refusedActions;
};

void PrintTo(const FramingCompositor& compositor, std::ostream* out) {
    *out << compositor.desktop.name;
}

class KavrenaUnderAFramingCompositor : public KavrenaStartedOnADesktop,
                                       public ::testing::WithParamInterface<FramingCompositor> {
protected:
    void SetUp() override { startOn(GetParam().desktop); }
};

TEST_P(KavrenaUnderAFramingCompositor, OffersMovingAndClosingAndNeitherMaximisingNorResizing) {
    XInput input(VirtualDisplay(session.value("DISPLAY"), session));
    const auto window = input.waitForWindow(kCaption);
    ASSERT_TRUE(window.has_value());
    const QString actions =
        runToEnd("xprop", {"-id", *window, "_NET_WM_ALLOWED_ACTIONS"}, session).value_or("");
    for (const char* offered : {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_CLOSE"})
        EXPECT_TRUE(actions.contains(offered)) << offered << " in " << actions.toStdString();
    for (const QString& refused : GetParam().refusedActions)
        EXPECT_FALSE(actions.contains(refused))
            << refused.toStdString() << " in " << actions.toStdString();
}

// Centred by its outer size, which under these compositors' frames outgrows the layout's.
TEST_P(KavrenaUnderAFramingCompositor, IsCentredOnTheScreenByItsFrame) {
    XInput input(VirtualDisplay(session.value("DISPLAY"), session));
    const auto window = input.waitForWindow(kCaption);
    ASSERT_TRUE(window.has_value());
    const QRect screen = clientArea(runToEnd("xwininfo", {"-root"}, session).value_or(QString()));
    QRect outer;
    QElapsedTimer clock;
    clock.start();
    // The window is centred again once it knows its frame: wait for that, and for the compositor
    // to have moved it.
    do {
        const std::vector<int> frame = cardinals(
            runToEnd("xprop", {"-id", *window, "_NET_FRAME_EXTENTS"}, session).value_or(""));
        if (frame.size() == 4)
            outer = clientArea(runToEnd("xwininfo", {"-id", *window}, session).value_or(""))
                        .adjusted(-frame[0], -frame[2], frame[1], frame[3]);
        if ((outer.center() - screen.center()).manhattanLength() <= 1)
            break;
        QThread::msleep(100);
    } while (clock.elapsed() < kPatienceMs);
    ASSERT_FALSE(outer.isNull()) << "the compositor reported no frame";
    EXPECT_LE(std::abs(outer.center().x() - screen.center().x()), 1)
        << "frame " << outer.x() << "," << outer.y() << " " << outer.width() << "x"
        << outer.height();
    EXPECT_LE(std::abs(outer.center().y() - screen.center().y()), 1)
        << "frame " << outer.x() << "," << outer.y() << " " << outer.width() << "x"
        << outer.height();
}

// The compositor hands the mouse and the keyboard to the window and its box, as a user's would.
TEST_P(KavrenaUnderAFramingCompositor, TakesTheMouseAndTheKeyboard) {
    XInput input(VirtualDisplay(session.value("DISPLAY"), session));
    const auto window = input.waitForWindow(kCaption);
    ASSERT_TRUE(window.has_value());
    generateOn(input, *window); // a click on 生成plist, and Return on its box
    EXPECT_EQ(readFile(runDirectory / "WeeWindowListSetting.plist"), defaultDocument());
    input.focus(*window);
    input.key(QStringLiteral("Escape"));
    ASSERT_TRUE(program.waitForFinished(kPatienceMs)) << "Esc did not reach the window";
    EXPECT_EQ(program.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, KavrenaUnderAFramingCompositor,
    ::testing::Values(FramingCompositor{kGnome, {"MINIMIZE", "MAXIMIZE", "RESIZE", "FULLSCREEN"}},
                      FramingCompositor{kKWin, {"MAXIMIZE", "RESIZE", "FULLSCREEN"}}),
    [](const ::testing::TestParamInfo<FramingCompositor>& info) {
        return std::string(info.param.desktop.name);
    });

// In KDE's own Wayland session the program is a Wayland client: KWin frames it, centres it and
// keeps it at its size as it would an X window, and at a fractional scale draws it sharp, where
// it would stretch an Xwayland window as a picture. What KWin knows of the window is read by a
// script KWin runs, which prints it to KWin's log.
class KavrenaOnPlasma : public KavrenaStartedOnADesktop {
protected:
    void SetUp() override { startOn(kPlasma); }

    // KWin's view of the screen and of the program's windows, once `settled` holds of it; the
    // last view read when the patience runs out.
    QJsonObject kwinsView(const std::function<bool(const QJsonObject&)>& settled) {
        QElapsedTimer clock;
        clock.start();
        QJsonObject view;
        do {
            view = readKwinsView();
            if (settled(view))
                break;
            QThread::msleep(100);
        } while (clock.elapsed() < kPatienceMs);
        return view;
    }

private:
    QJsonObject readKwinsView() {
        const QString mark = QStringLiteral("KAVRENA-KWIN-VIEW-%1 ").arg(++scripts_);
        const fs::path script = scratch.path() / "kwin-view.js";
        writeFile(script, QStringLiteral(R"(
const screen = workspace.clientArea(KWin.FullScreenArea, workspace.activeScreen,
                                    workspace.currentDesktop);
const rect = (r) => [r.x, r.y, r.width, r.height];
const windows = workspace.clientList().filter((w) => w.pid === %1).map((w) => ({
    caption: w.caption, desktopFileName: w.desktopFileName, maximizable: w.maximizable,
    resizeable: w.resizeable, noBorder: w.noBorder, frame: rect(w.frameGeometry),
    client: rect(w.bufferGeometry)}));
print("%2" + JSON.stringify({screen: rect(screen), windows: windows}));
)")
                              .arg(program.processId())
                              .arg(mark)
                              .toStdString());
        const QString name = QStringLiteral("kavrena-view-%1").arg(scripts_);
        const QStringList kwin{"call",          "--session",  "--dest",  "org.kde.KWin",
                               "--object-path", "/Scripting", "--method"};
        runToEnd("gdbus",
                 kwin + QStringList{"org.kde.kwin.Scripting.loadScript",
                                    QString::fromStdString(script.string()), name},
                 session);
        runToEnd("gdbus", kwin + QStringList{"org.kde.kwin.Scripting.start"}, session);
        QElapsedTimer clock;
        clock.start();
        do {
            const QString log =
                QString::fromStdString(readFile(scratch.path() / "session" / "kwin.log"));
            for (const QString& line : log.split('\n')) {
                if (line.contains(mark))
                    return QJsonDocument::fromJson(line.section(mark, 1).toUtf8()).object();
            }
            QThread::msleep(50);
        } while (clock.elapsed() < 5'000);
        return {};
    }

    int scripts_ = 0;
};

TEST_F(KavrenaOnPlasma, IsAWaylandWindowThatKWinFramesCentresAndKeepsAtItsSize) {
    // The window is centred once KWin has framed it.
    const QJsonObject view = kwinsView([](const QJsonObject& view) {
        const QJsonArray windows = view["windows"].toArray();
        return windows.size() == 1 &&
               (rectOf(windows[0].toObject()["frame"]).center() - rectOf(view["screen"]).center())
                       .manhattanLength() <= 1;
    });
    ASSERT_EQ(view["windows"].toArray().size(), 1) << "KWin shows no window of the program's";
    const QJsonObject window = view["windows"].toArray()[0].toObject();
    EXPECT_EQ(window["caption"].toString().toStdString(), kCaption.toStdString());
    EXPECT_EQ(window["desktopFileName"].toString().toStdString(), "kavrena");
    EXPECT_FALSE(window["maximizable"].toBool());
    EXPECT_FALSE(window["resizeable"].toBool());
    // KWin's own title bar, above the client.
    EXPECT_FALSE(window["noBorder"].toBool());
    EXPECT_LT(rectOf(window["frame"]).top(), rectOf(window["client"]).top());
    const QRect frame = rectOf(window["frame"]);
    EXPECT_LE((frame.center() - rectOf(view["screen"]).center()).manhattanLength(), 1)
        << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
        << frame.height();

    // Its boxes are centred over it by KWin, as transients of the window.
    press(toQString(layout::按钮_生成.text));
    const auto boxIn = [](const QJsonObject& view) {
        for (const auto& shown : view["windows"].toArray()) {
            if (shown.toObject()["caption"].toString() == kInformationCaption)
                return rectOf(shown.toObject()["frame"]);
        }
        return QRect();
    };
    const QRect box =
        boxIn(kwinsView([&](const QJsonObject& view) { return !boxIn(view).isNull(); }));
    ASSERT_FALSE(box.isNull()) << "KWin shows no box";
    EXPECT_LE((box.center() - frame.center()).manhattanLength(), 1)
        << "box " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();

    // Not a window of the session's X server.
    const QString onX =
        runToEnd("xdotool", {"search", "--pid", QString::number(program.processId())}, session)
            .value_or(QString());
    EXPECT_TRUE(onX.trimmed().isEmpty()) << "X windows: " << onX.toStdString();
}

} // namespace
} // namespace kavrena::testing
