// What only the Linux program has: its X window's own geometry, saving as a user who is not
// root, and the message when there is no display at all.
#include "kavrena_on_x.h"
#include "linux_program.h"

#include "support/default_rows.h"

#include <QImage>

#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gmock/gmock.h>

namespace kavrena::testing {
namespace {

// Without a window manager the X window is the whole window.
TEST_F(KavrenaOnX, WindowIsCentredAtItsSize) {
    const QString geometry = input.run({"getwindowgeometry", "--shell", window}).value_or("");
    const QString expected = QStringLiteral("X=%1\nY=%2\nWIDTH=%3\nHEIGHT=%4")
                                 .arg(kCentredWindow.x())
                                 .arg(kCentredWindow.y())
                                 .arg(kCentredWindow.width())
                                 .arg(kCentredWindow.height());
    EXPECT_TRUE(geometry.contains(expected)) << geometry.toStdString();
}

// The icon a title bar and a taskbar draw, at each size the program carries, with the pixels of
// the PNG of that size. Colours are compared as drawn, premultiplied by their opacity: through
// Qt's pixmaps an invisible pixel keeps no colour, and a half-visible one may move by one step.
TEST_F(KavrenaOnX, WindowCarriesItsIconAtEachSizeATitleBarOrTaskbarDraws) {
    const QString property =
        runToEnd("xprop", {"-id", window, "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"},
                 program->display().environment())
            .value_or(QString());
    std::vector<quint32> values;
    for (const QString& number : property.section('=', 1).split(',', Qt::SkipEmptyParts))
        values.push_back(number.trimmed().toUInt());
    std::vector<int> sizes;
    for (std::size_t at = 0; at + 2 <= values.size();) {
        const int size = static_cast<int>(values[at]);
        ASSERT_EQ(values[at + 1], values[at]) << "a icon that is not square";
        ASSERT_LE(at + 2 + std::size_t(size) * size, values.size()) << "a cut icon";
        const QImage png(QStringLiteral(KAVRENA_ASSETS_DIRECTORY "/kavrena-%1.png").arg(size));
        ASSERT_EQ(png.size(), QSize(size, size)) << "no PNG of " << size << " pixels";
        int unlike = 0;
        for (int pixel = 0; pixel < size * size; ++pixel) {
            const QRgb carried = qPremultiply(values[at + 2 + std::size_t(pixel)]);
            const QRgb drawn = qPremultiply(png.pixel(pixel % size, pixel / size));
            for (const int shift : {0, 8, 16, 24})
                unlike +=
                    std::abs(int((carried >> shift) & 0xff) - int((drawn >> shift) & 0xff)) > 1;
        }
        EXPECT_EQ(unlike, 0) << "channels unlike the PNG's at " << size << " pixels";
        sizes.push_back(size);
        at += 2 + std::size_t(size) * size;
    }
    EXPECT_THAT(sizes, ::testing::ElementsAre(16, 24, 32, 48, 64))
        << property.left(200).toStdString();
}

// Gives the tree to a user who is not root, as if that user had installed it.
void giveTo(const std::filesystem::path& tree, uid_t user) {
    ASSERT_EQ(::chown(tree.c_str(), user, user), 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree))
        ASSERT_EQ(::lchown(entry.path().c_str(), user, user), 0) << entry.path();
}

// Runs a command to its end; its standard error when it failed, nothing when it succeeded.
std::optional<std::string> failureOf(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (process.waitForFinished(120'000) && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == 0)
        return std::nullopt;
    return program.toStdString() + ": " + process.readAllStandardError().toStdString();
}

// The two ways a user gets the program: each lays it out in the user's home, as root would
// (the test then gives it to the user), and says where the program is.
struct WayOfGettingIt {
    const char* name;
    std::filesystem::path (*layOut)(const std::filesystem::path& home);
};

void PrintTo(const WayOfGettingIt& way, std::ostream* out) {
    *out << way.name;
}

const WayOfGettingIt kWaysOfGettingIt[] = {
    {"PerUserInstall",
     [](const std::filesystem::path& home) {
         const auto failed = failureOf("cmake", {"--install", KAVRENA_BUILD_DIRECTORY, "--prefix",
                                                 pathText(home / ".local")});
         EXPECT_FALSE(failed.has_value()) << *failed;
         return home / ".local" / "bin" / "kavrena";
     }},
    {"UnpackedArchive",
     [](const std::filesystem::path& home) {
         const std::filesystem::path packages = home / "packages";
         std::filesystem::create_directory(packages);
         auto failed = failureOf(
             "bash", {KAVRENA_RELEASE_ARCHIVE_SCRIPT, KAVRENA_BUILD_DIRECTORY, pathText(packages)});
         EXPECT_FALSE(failed.has_value()) << *failed;
         const std::filesystem::path archive =
             packages / ("kavrena-" KAVRENA_RELEASE_VERSION "-linux-x86_64.tar.gz");
         failed = failureOf("tar", {"-xzf", pathText(archive), "-C", pathText(home)});
         EXPECT_FALSE(failed.has_value()) << *failed;
         return home / ("kavrena-" KAVRENA_RELEASE_VERSION "-linux-x86_64") / "kavrena";
     }},
};

class KavrenaForOneUser : public ::testing::TestWithParam<WayOfGettingIt> {};

// Not root: the program saves as that user, beside itself.
TEST_P(KavrenaForOneUser, SavesBesideItselfAsThatUser) {
    constexpr uid_t kUnprivileged = 65534;
    ScratchDirectory scratch;
    const std::filesystem::path home = scratch.path() / "home";
    std::filesystem::create_directory(home);
    const std::filesystem::path executable = GetParam().layOut(home);
    ASSERT_TRUE(std::filesystem::exists(executable));
    giveTo(home, kUnprivileged);

    VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    XInput input(display);
    QProcessEnvironment environment = display.environment();
    environment.insert("HOME", pathText(home));
    environment.remove("XDG_RUNTIME_DIR"); // root's
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral("setpriv"),
                  {"--reuid=65534", "--regid=65534", "--clear-groups", "--", pathText(executable)});
    const auto window = input.waitForWindow(kCaption);
    ASSERT_TRUE(window.has_value()) << program.readAllStandardError().toStdString();
    generateOn(input, *window);
    program.kill();
    program.waitForFinished(5'000);

    const std::filesystem::path file = executable.parent_path() / "WeeWindowListSetting.plist";
    EXPECT_EQ(readFile(file), defaultDocument());
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kUnprivileged) << "written by someone else";
}

INSTANTIATE_TEST_SUITE_P(Ways, KavrenaForOneUser, ::testing::ValuesIn(kWaysOfGettingIt),
                         [](const auto& info) { return std::string(info.param.name); });

// The menu entry cmake --install writes starts the program right away, as a desktop starts it
// (GLib's launcher), though the prefix's bin folder is not on PATH: a per-user install's
// ~/.local/bin is there only from the next login on Debian.
TEST(KavrenaInstalled, StartsFromItsMenuEntryWhateverThePath) {
    ScratchDirectory scratch;
    const std::filesystem::path prefix = scratch.path() / "a prefix";
    const auto failed =
        failureOf("cmake", {"--install", KAVRENA_BUILD_DIRECTORY, "--prefix", pathText(prefix)});
    ASSERT_FALSE(failed.has_value()) << *failed;

    VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    XInput input(display);
    QProcessEnvironment environment = display.environment();
    environment.insert("PATH", "/usr/bin:/bin");
    QProcess launcher;
    launcher.setProcessEnvironment(environment);
    launcher.start(QStringLiteral("gio"),
                   {"launch", pathText(prefix / "share" / "applications" / "kavrena.desktop")});
    const auto window = input.waitForWindow(kCaption);
    launcher.waitForFinished(5'000);
    runToEnd("pkill", {"-f", pathText(prefix / "bin" / "kavrena")}, environment);
    EXPECT_TRUE(window.has_value()) << launcher.readAllStandardError().toStdString();
}

// Linux allows any bytes in a folder's name. Started through a link from another folder, the
// program writes beside itself, and never into the folder it was started from.
TEST(KavrenaInAFolderWhoseNameIsNotUtf8, WritesBesideItselfAndNowhereElse) {
    ScratchDirectory scratch;
    const std::filesystem::path folder = scratch.path() / "bad\xff dir";
    const std::filesystem::path elsewhere = scratch.path() / "elsewhere";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(elsewhere);
    std::filesystem::copy_file(linuxProgram(), folder / "kavrena");
    std::filesystem::create_symlink(folder / "kavrena", elsewhere / "start-kavrena");

    VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    XInput input(display);
    QProcess program;
    program.setProcessEnvironment(display.environment());
    program.setWorkingDirectory(pathText(elsewhere));
    program.start(pathText(elsewhere / "start-kavrena"), QStringList{});
    const auto window = input.waitForWindow(kCaption);
    ASSERT_TRUE(window.has_value()) << program.readAllStandardError().toStdString();
    generateOn(input, *window);
    program.kill();
    program.waitForFinished(5'000);

    EXPECT_EQ(readFile(folder / "WeeWindowListSetting.plist"), defaultDocument());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.path())) {
        if (entry.path().filename() == "WeeWindowListSetting.plist") {
            EXPECT_EQ(entry.path().parent_path(), folder);
        }
    }
}

// The user renames the program's folder while it runs and unpacks a new copy under the old
// name: the running program still writes beside itself, never into the new folder.
TEST(KavrenaInARenamedFolder, WritesBesideItselfNeverIntoTheNewFolderOfTheOldName) {
    ScratchDirectory scratch;
    const std::filesystem::path started = scratch.path() / "kavrena-1.4";
    const std::filesystem::path renamed = scratch.path() / "kavrena-old";
    std::filesystem::create_directories(started);
    std::filesystem::copy_file(linuxProgram(), started / "kavrena");

    VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    XInput input(display);
    QProcess program;
    program.setProcessEnvironment(display.environment());
    program.start(pathText(started / "kavrena"), QStringList{});
    const auto window = input.waitForWindow(kCaption);
    ASSERT_TRUE(window.has_value()) << program.readAllStandardError().toStdString();
    std::filesystem::rename(started, renamed);
    std::filesystem::create_directories(started);
    const std::string newCopysFile = "the new copy's file";
    writeFile(started / "WeeWindowListSetting.plist", newCopysFile);
    generateOn(input, *window);
    program.kill();
    program.waitForFinished(5'000);

    EXPECT_EQ(readFile(renamed / "WeeWindowListSetting.plist"), defaultDocument());
    EXPECT_EQ(readFile(started / "WeeWindowListSetting.plist"), newCopysFile);
    EXPECT_THAT(ScratchDirectory::entriesOf(started),
                ::testing::ElementsAre("WeeWindowListSetting.plist"));
}

TEST(KavrenaWithoutDisplay, SaysSoOnStandardErrorAndFails) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", ":9999");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(environment);
    program.start(QString::fromStdString(linuxProgram().string()), QStringList{});
    ASSERT_TRUE(program.waitForFinished(kPatienceMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(program.exitCode(), 0);
    EXPECT_THAT(program.readAllStandardError().toStdString(),
                ::testing::HasSubstr("cannot show the window: no display could be opened"));
}

} // namespace
} // namespace kavrena::testing
