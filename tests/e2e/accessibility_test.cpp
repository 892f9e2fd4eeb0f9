// The Linux program as a screen reader sees it over AT-SPI, on a session bus of its own with
// accessibility turned on, and what a screen reader's user can do with it: tick, select, move
// and generate without a mouse, told of each change, the file following.
#include "accessible_tree.h"
#include "kavrena_on_x.h"
#include "linux_program.h"

#include "support/default_rows.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cctype>
#include <functional>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

// Shows a text in a failure as the text it is.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace kavrena::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::Not;

QJsonObject find(const QJsonObject& tree, const QString& role, const QString& name = {}) {
    return findAccessible(tree, role, name);
}

// "WIFI +" for a ticked row, "WIFI -" for an unticked one, and " selected" after it.
QStringList rowsAsRead(const QJsonObject& list) {
    QStringList rows;
    for (const auto& child : list["children"].toArray()) {
        const QJsonObject row = child.toObject();
        const QStringList states = jsonStrings(row["states"]);
        rows.append(row["name"].toString() + (states.contains("checked") ? " +" : " -") +
                    (states.contains("selected") ? " selected" : ""));
    }
    return rows;
}

class KavrenaForAssistiveTechnology : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display.isRunning()) << "no X server";
        ASSERT_EQ(::mkdir(pathText(runtimeDirectory).toLocal8Bit().constData(), 0700), 0);
        environment.insert("XDG_RUNTIME_DIR", pathText(runtimeDirectory));
        bus.setProcessEnvironment(environment);
        bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        QElapsedTimer clock;
        clock.start();
        while (!bus.canReadLine() && clock.elapsed() < kPatienceMs)
            bus.waitForReadyRead(100);
        ASSERT_TRUE(bus.canReadLine()) << "no session bus";
        environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromUtf8(bus.readLine()).trimmed());
        ASSERT_TRUE(client({"enable"}).has_value()) << "accessibility could not be turned on";
        listener.setProcessEnvironment(environment);
        listener.start(KAVRENA_SYSTEM_PYTHON, {KAVRENA_ACCESSIBILITY_CLIENT, "listen"});
        clock.restart();
        while (!listener.canReadLine() && clock.elapsed() < kPatienceMs)
            listener.waitForReadyRead(100);
        ASSERT_EQ(listener.readLine().trimmed(), "listening")
            << listener.readAllStandardError().toStdString();

        fs::create_directories(runDirectory);
        fs::copy_file(linuxProgram(), runDirectory / "kavrena");
        program.setProcessEnvironment(environment);
        program.start(pathText(runDirectory / "kavrena"), QStringList{});
        ASSERT_TRUE(input.waitForWindow(kCaption).has_value());
    }

    void TearDown() override {
        for (QProcess* process : {&program, &listener, &bus}) {
            process->kill();
            process->waitForFinished(5'000);
        }
    }

    std::optional<QByteArray> client(const QStringList& arguments) {
        return runAccessibilityClient(environment, arguments);
    }

    QJsonObject tree() {
        return QJsonDocument::fromJson(client({"tree", "Kavrena"}).value_or("{}")).object();
    }

    // The tree once it shows what a press brought about: a button's press takes effect a moment
    // after the action returns, as a click does.
    QJsonObject treeOnce(const std::function<bool(const QJsonObject&)>& shows) {
        QElapsedTimer clock;
        clock.start();
        QJsonObject read = tree();
        while (!shows(read) && clock.elapsed() < kPatienceMs)
            read = tree();
        return read;
    }

    void act(const QString& role, const QString& name, const QString& action) {
        client({"act", "Kavrena", role, name, action});
    }

    VirtualDisplay display;
    XInput input{display};
    ScratchDirectory scratch;
    fs::path runtimeDirectory = scratch.path() / "runtime";
    fs::path runDirectory = scratch.path() / "运行 目录";
    QProcessEnvironment environment = display.environment();
    static QByteArray announcement(const QString& type, const QString& name, int detail) {
        return QJsonDocument(QJsonArray{type, name, detail}).toJson(QJsonDocument::Compact);
    }

    // Whether the listener heard what it was waiting for, up to the patience.
    bool heardOnce(const std::function<bool()>& enough) {
        QElapsedTimer clock;
        clock.start();
        while (!enough() && clock.elapsed() < kPatienceMs) {
            listener.waitForReadyRead(100);
            while (listener.canReadLine())
                announced.append(
                    QJsonDocument::fromJson(listener.readLine()).toJson(QJsonDocument::Compact));
        }
        return enough();
    }

    // Whether the listener heard this change announced.
    bool heard(const QString& type, const QString& name, int detail) {
        return heardOnce([&] { return announced.contains(announcement(type, name, detail)); });
    }

    // Whether, since the announcements were last forgotten, the list took the focus and the row
    // of that name took it after the list, as a screen reader then names the row.
    bool focusCameToTheRowAfterTheList(const QString& row) {
        const QByteArray list =
            announcement("object:state-changed:focused", toQString(layout::kListColumnTitle), 1);
        const QByteArray focusedRow = announcement("object:state-changed:focused", row, 1);
        return heardOnce([&] {
            const qsizetype listAt = announced.indexOf(list);
            return listAt >= 0 && announced.indexOf(focusedRow, listAt) > listAt;
        });
    }

    QProcess bus;
    QProcess listener;
    QList<QByteArray> announced;
    QProcess program;
};

TEST_F(KavrenaForAssistiveTechnology, ReadsTheWindowItsCheckableRowsAndItsButtons) {
    const QJsonObject application = tree();
    const QJsonObject frame = find(application, "frame");
    EXPECT_EQ(frame["name"].toString(), kCaption);

    const QJsonObject list = find(frame, "list");
    EXPECT_EQ(list["name"].toString(), toQString(layout::kListColumnTitle));
    QStringList expectedRows;
    for (int position = 1; position <= ToggleCatalogue::entryCount(); ++position) {
        const std::string_view label = ToggleCatalogue::entryAt(position).label;
        expectedRows.append(QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())) +
                            " +");
    }
    EXPECT_EQ(rowsAsRead(list), expectedRows);
    for (const auto& child : list["children"].toArray()) {
        const QJsonObject row = child.toObject();
        EXPECT_EQ(row["role"].toString(), "check box") << row["name"].toString().toStdString();
        EXPECT_THAT(jsonStrings(row["actions"]), Contains("Toggle"));
    }

    for (const layout::Control& control : layout::kControls) {
        if (control.kind != layout::ControlKind::PushButton)
            continue;
        const QJsonObject button = find(frame, "push button", toQString(control.text));
        EXPECT_THAT(jsonStrings(button["actions"]), Contains("Press")) << control.name;
    }
    EXPECT_THAT(
        jsonStrings(find(frame, "push button", toQString(layout::按钮_生成.text))["states"]),
        Contains("focused"));
}

TEST_F(KavrenaForAssistiveTechnology, TicksSelectsMovesAndGeneratesWithoutAMouse) {
    act("check box", "WIFI", "Toggle");
    act("check box", "3G", "Toggle");
    act("check box", "3G", "Toggle"); // and back
    act("check box", "数据", "SetFocus");
    act("push button", toQString(layout::按钮_上移.text), "Press");

    // The move and the selection reach the reader as separate events: read once both have.
    const QJsonObject list =
        find(treeOnce([](const QJsonObject& read) {
                 return rowsAsRead(find(read, "list")).value(0) == "数据 - selected";
             }),
             "list");
    EXPECT_EQ(rowsAsRead(list).mid(0, 3), (QStringList{"数据 - selected", "WIFI +", "3G +"}));
    EXPECT_THAT(jsonStrings(list["states"]), Contains("focused"));
    // Told as it happens, so that a screen reader reads no stale tick or label.
    EXPECT_TRUE(heard("object:state-changed:checked", "WIFI", 0));
    EXPECT_TRUE(heard("object:state-changed:checked", "3G", 0));
    EXPECT_TRUE(heard("object:state-changed:checked", "3G", 1));
    EXPECT_TRUE(heard("object:property-change:accessible-name", "数据", 0));
    EXPECT_TRUE(heard("object:property-change:accessible-name", "WIFI", 0));

    act("push button", toQString(layout::按钮_生成.text), "Press");
    closeBoxOn(input, kInformationCaption);

    // The second panel first, on the top row, which stays unticked.
    std::vector<int> order = cataloguePositions();
    std::swap(order[0], order[1]);
    EXPECT_EQ(readFile(runDirectory / "WeeWindowListSetting.plist"),
              documentOf(rowsOf(order, {0})));
    EXPECT_THAT(jsonStrings(find(tree(), "check box", "数据")["states"]), Not(Contains("checked")));
}

// A keyboard user moves a row as a mouse user does: the button takes the focus, and the command
// gives it back to the list. The moved row is then what a screen reader names, and the next tick
// is told on it; after a box at the top too.
TEST_F(KavrenaForAssistiveTechnology, NamesTheMovedRowAfterEachMoveAndTellsItsNextTick) {
    act("check box", "数据", "SetFocus");
    const auto pressFromTheList = [&](const char* tabs) {
        announced.clear();
        input.key(tabs);
        input.key("space");
    };
    pressFromTheList("shift+Tab shift+Tab"); // 上移
    EXPECT_TRUE(focusCameToTheRowAfterTheList("数据")) << "after 上移";
    input.key("space");
    EXPECT_TRUE(heard("object:state-changed:checked", "数据", 0));

    pressFromTheList("shift+Tab"); // 下移
    EXPECT_TRUE(focusCameToTheRowAfterTheList("数据")) << "after 下移";
    input.key("space"); // the second row's tick, which stayed where it was
    EXPECT_TRUE(heard("object:state-changed:checked", "数据", 0));

    act("check box", "WIFI", "SetFocus");
    pressFromTheList("shift+Tab shift+Tab"); // 上移, at the top
    closeBoxOn(input, kNoticeCaption);
    EXPECT_TRUE(focusCameToTheRowAfterTheList("WIFI")) << "after the box";
}

struct Language {
    const char* locale;
    const char* okButton;
};

void PrintTo(const Language& language, std::ostream* out) {
    *out << language.locale;
}

class KavrenaInTheUsersLanguage : public KavrenaForAssistiveTechnology,
                                  public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        environment.insert("LANG", GetParam().locale);
        KavrenaForAssistiveTechnology::SetUp();
    }
};

// The window's texts are Chinese everywhere; a box's button is in the user's language, as
// Windows' own box has it, and a screen reader reads it so.
TEST_P(KavrenaInTheUsersLanguage, ReadsTheBoxsButtonInTheUsersLanguage) {
    act("push button", toQString(layout::按钮_生成.text), "Press");
    const QJsonObject box = find(treeOnce([](const QJsonObject& read) {
                                     return !find(read, "alert", kInformationCaption).isEmpty();
                                 }),
                                 "alert", kInformationCaption);
    ASSERT_FALSE(box.isEmpty()) << "no box";
    const QString button = QString::fromUtf8(GetParam().okButton);
    EXPECT_EQ(find(box, "push button")["name"].toString(), button);
    // Pressed by that name: where the locale is not installed, X11 tools may not find the box by
    // its caption.
    act("push button", button, "Press");
}

INSTANTIATE_TEST_SUITE_P(Locales, KavrenaInTheUsersLanguage,
                         ::testing::Values(Language{"zh_CN.UTF-8", "确定"},
                                           Language{"en_US.UTF-8", "OK"},
                                           Language{"C.UTF-8", "OK"}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             std::string name = info.param.locale;
                             std::erase_if(name, [](char c) { return !std::isalnum(c); });
                             return name;
                         });

} // namespace
} // namespace kavrena::testing
