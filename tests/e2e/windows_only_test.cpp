// What only the Windows program has, read the way another Windows program reads it: the outer
// frame and its place, the window's styles, where the focus is, a file held open by another
// program, a program that lives in a drive's root, and what a save opens in a crowded folder.
#include "kavrena_on_x.h"
#include "wine_program.h"

#include "model/temporary_file_name.h"
#include "support/default_rows.h"

#include <QElapsedTimer>
#include <QThread>

#include <gmock/gmock.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <set>

namespace kavrena::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

constexpr long kCaptionStyle = 0xC00000, kSystemMenu = 0x80000, kSizingFrame = 0x40000,
               kMinimiseBox = 0x20000, kMaximiseBox = 0x10000;
constexpr int kListId = layout::超级列表框1.id, kGenerateId = layout::按钮_生成.id;

// What the probe says of the main window.
std::map<QString, QString> describeWindow() {
    return nameValueLines(runProbe({"window"}).value_or(""));
}

// Wine hands the focus on a moment after X does: wait until it is where it should be.
std::map<QString, QString> describeWindowOnceFocused(int controlId) {
    QElapsedTimer clock;
    clock.start();
    std::map<QString, QString> fields;
    do {
        fields = describeWindow();
        if (fields["focus"] == QString::number(controlId) && fields["active"] == "1")
            break;
        QThread::msleep(100);
    } while (clock.elapsed() < kPatienceMs);
    return fields;
}

using KavrenaOnWindows = KavrenaOnX;

TEST_F(KavrenaOnWindows, OuterFrameIsCentredWithItsIconOnlyACloseButtonAndTheFocusOnGenerate) {
    auto fields = describeWindowOnceFocused(kGenerateId);
    const QStringList screen = fields["screen"].split('x');
    ASSERT_EQ(screen.size(), 2);
    // Scaled as Windows rounds: halves away from zero.
    const int width = qRound(layout::kOuterWidth * program->scale());
    const int height = qRound(layout::kOuterHeight * program->scale());
    EXPECT_EQ(fields["outer"], QString("%1,%2,%3x%4")
                                   .arg((screen[0].toInt() - width) / 2)
                                   .arg((screen[1].toInt() - height) / 2)
                                   .arg(width)
                                   .arg(height));
    const long style = fields["style"].toLong(nullptr, 16);
    EXPECT_EQ(style & (kCaptionStyle | kSystemMenu), kCaptionStyle | kSystemMenu);
    EXPECT_EQ(style & (kSizingFrame | kMinimiseBox | kMaximiseBox), 0) << std::hex << style;
    EXPECT_EQ(fields["focus"], QString::number(kGenerateId));
    EXPECT_EQ(fields["active"], "1");

    // The icons Wine hands the desktop for the title bar and the taskbar, from the window's.
    QProcess xprop;
    xprop.setProcessEnvironment(program->display().environment());
    xprop.start(QStringLiteral("xprop"), {"-id", window, "_NET_WM_ICON"});
    ASSERT_TRUE(xprop.waitForFinished(kPatienceMs));
    const QString icons = QString::fromUtf8(xprop.readAllStandardOutput());
    // The small and the large icon, at the screen's scale.
    for (const int size : {16, 32}) {
        const int scaled = qRound(size * program->scale());
        EXPECT_TRUE(icons.contains(QString("Icon (%1 x %1)").arg(scaled)))
            << scaled << ": " << icons.left(200).toStdString();
    }
}

TEST_F(KavrenaOnWindows, WindowIsActiveAgainWithItsFocusWhereItWasOnceABoxCloses) {
    generate(); // the click gave the generate button the focus
    EXPECT_EQ(describeWindowOnceFocused(kGenerateId)["focus"], QString::number(kGenerateId));

    click(kTopRowText);
    click(kMoveUpButton); // refused at the top; the focus goes to the list
    closeBox(kNoticeCaption);
    auto fields = describeWindowOnceFocused(kListId);
    EXPECT_EQ(fields["focus"], QString::number(kListId));
    EXPECT_EQ(fields["active"], "1");
    input.key(QStringLiteral("Escape"));
    ASSERT_TRUE(process.waitForFinished(kPatienceMs)) << "Esc did not reach the window";
    EXPECT_EQ(process.exitCode(), 0);
}

TEST_F(KavrenaOnWindows, AFileAnotherProgramHoldsOpenIsKeptAndTheFailureReported) {
    const fs::path file = runDirectory / "WeeWindowListSetting.plist";
    writeFile(file, "earlier content");
    {
        FileHolder holder(file);
        ASSERT_TRUE(holder.isHolding());
        click(kGenerateButton);
        ASSERT_TRUE(input.waitForWindow(kInformationCaption).has_value());
        EXPECT_EQ(runProbe({"box", kInformationCaption}).value_or(""), "文件生成失败，请联系作者");
        closeBox(kInformationCaption);
    }
    EXPECT_EQ(readFile(file), "earlier content");
    EXPECT_THAT(ScratchDirectory::entriesOf(runDirectory),
                ElementsAre("WeeWindowListSetting.plist", "kavrena.exe"));

    click(kGenerateButton); // once the other program has let go
    ASSERT_TRUE(input.waitForWindow(kInformationCaption).has_value());
    EXPECT_EQ(runProbe({"box", kInformationCaption}).value_or(""),
              "文件生成成功\n请将生成的plist文件拷贝至/var/mobile/Library/kBatteryDoctor");
    closeBox(kInformationCaption);
    EXPECT_EQ(writtenFile(), defaultDocument());
}

// Drive K: of the Wine session, pointing at a directory for the length of one test.
class DriveLetter {
public:
    explicit DriveLetter(const fs::path& root)
        : link_(fs::path(wineSessionEnvironment().value("WINEPREFIX").toStdString()) /
                "dosdevices" / "k:") {
        fs::remove(link_);
        fs::create_directory_symlink(root, link_);
    }
    ~DriveLetter() { fs::remove(link_); }
    DriveLetter(const DriveLetter&) = delete;
    DriveLetter& operator=(const DriveLetter&) = delete;

private:
    fs::path link_;
};

TEST(KavrenaInADriveRoot, WritesTheFileInThatRootWithOneBackslash) {
    ScratchDirectory root;
    fs::copy_file(KAVRENA_WINDOWS_EXECUTABLE, root.path() / "kavrena.exe");
    DriveLetter drive(root.path());
    setWineScreenDpi();
    const QProcessEnvironment environment = wineSessionEnvironment();
    VirtualDisplay display(environment.value("DISPLAY"), environment);
    XInput input(display);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral("wine"), {QStringLiteral("K:\\kavrena.exe")});
    const auto window = input.waitForWindow(kCaption);
    ASSERT_TRUE(window.has_value());
    const QPoint generate = scaledBy(kGenerateButton, wineScreenDpi() / 96.0);
    input.clickAt(*window, generate.x(), generate.y());
    const auto box = input.waitForWindow(kInformationCaption);
    ASSERT_TRUE(box.has_value());
    EXPECT_THAT(runProbe({"box", kInformationCaption}).value_or("").toStdString(),
                ::testing::StartsWith("文件生成成功"));
    program.kill();
    program.waitForFinished(5'000);
    EXPECT_EQ(readFile(root.path() / "WeeWindowListSetting.plist"), defaultDocument());
}

// The names of the files opened in a folder while it is watched, as the system reports them,
// whoever opens them: under Wine, the Windows program's files are opened by its server.
class OpenedInFolder {
public:
    explicit OpenedInFolder(const fs::path& folder)
        : watch_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        watching_ = watch_ >= 0 && ::inotify_add_watch(watch_, folder.c_str(), IN_OPEN) >= 0;
    }
    ~OpenedInFolder() {
        if (watch_ >= 0)
            ::close(watch_);
    }
    OpenedInFolder(const OpenedInFolder&) = delete;
    OpenedInFolder& operator=(const OpenedInFolder&) = delete;

    bool isWatching() const { return watching_; }

    // Nothing when more files were opened than the system keeps reports of.
    std::optional<std::set<std::string>> names() const {
        std::set<std::string> opened;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t length = 0; (length = ::read(watch_, buffer, sizeof buffer)) > 0;) {
            for (const char* at = buffer; at < buffer + length;) {
                inotify_event event{};
                std::memcpy(&event, at, sizeof event);
                if ((event.mask & IN_Q_OVERFLOW) != 0)
                    return std::nullopt;
                if (event.len > 0)
                    opened.insert(std::string(at + sizeof event));
                at += sizeof event + event.len;
            }
        }
        return opened;
    }

private:
    int watch_;
    bool watching_ = false;
};

// Among 20,000 names of the program's random form, read-only and hidden as anyone who may write
// the folder can plant them, and 20,000 more of the user's own, a save opens the settings file
// and a few names of the user's own alone: it costs what it costs in an empty folder, and the
// crowd stays as it was.
TEST(WindowsSaveInACrowdedFolder, OpensNoneOfTheCrowd) {
    constexpr int kCrowd = 20'000;
    const std::string settingsFile = "WeeWindowListSetting.plist";
    ScratchDirectory scratch;
    for (int name = 0; name < kCrowd; ++name) {
        const auto process = static_cast<std::uint32_t>(name) + 1;
        const fs::path planted = scratch.path() / temporaryFileName(settingsFile, process, 1);
        writeFile(planted, "");
        fs::permissions(planted,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        writeFile(scratch.path() / temporaryFileName(settingsFile, process, 2), "");
    }

    const OpenedInFolder opened(scratch.path());
    ASSERT_TRUE(opened.isWatching());
    EXPECT_TRUE(runToEnd(QStringLiteral("wine"),
                         {QStringLiteral(KAVRENA_SAVE_LOOP), windowsPath(scratch.path()), "1"},
                         wineSessionEnvironment(), 60'000)
                    .has_value())
        << "the save failed";
    const auto names = opened.names();
    ASSERT_TRUE(names.has_value()) << "more files were opened than the system reports";
    EXPECT_LE(names->size(), 1 + kTemporarySlotsOfAUser);
    for (const std::string& name : *names)
        EXPECT_TRUE(name == settingsFile || name.starts_with("." + settingsFile + ".kavrena-u"))
            << name;
    EXPECT_EQ(readFile(scratch.path() / settingsFile), defaultDocument());
    EXPECT_EQ(scratch.entries().size(), 2u * kCrowd + 1);
}

} // namespace
} // namespace kavrena::testing
