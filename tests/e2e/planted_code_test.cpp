// The program in a folder anyone may write, as it may be in /tmp, a shared group folder or on a
// stick mounted for everyone: another user puts Qt plugins of every kind beside it, or a qt.conf
// that names a folder of theirs. Root and an ordinary user start it: the window opens, nothing
// is said on standard error, and none of the planted code runs.
#include "kavrena_on_x.h"
#include "linux_program.h"

#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include <gmock/gmock.h>

namespace kavrena::testing {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kPlanter = 65533;
constexpr uid_t kOrdinaryUser = 65534;

// The plugin folders the build made, one a kind (tests/e2e/planted).
std::vector<std::string> plantedKinds() {
    std::vector<std::string> kinds;
    for (const auto& entry : fs::directory_iterator(KAVRENA_PLANTED_PLUGINS))
        if (fs::is_directory(entry.path() / "plugin"))
            kinds.push_back(entry.path().filename().string());
    std::ranges::sort(kinds);
    return kinds;
}

void giveToThePlanter(const fs::path& tree) {
    ASSERT_EQ(::lchown(tree.c_str(), kPlanter, kPlanter), 0) << tree;
    if (!fs::is_directory(fs::symlink_status(tree)))
        return;
    for (const auto& entry : fs::recursive_directory_iterator(tree))
        ASSERT_EQ(::lchown(entry.path().c_str(), kPlanter, kPlanter), 0) << entry.path();
}

// Puts the plugin of that kind into <folder>/<kind>/, as Qt's plugin folders are laid out.
void plant(const std::string& kind, const fs::path& folder) {
    fs::create_directories(folder / kind);
    for (const auto& plugin :
         fs::directory_iterator(fs::path(KAVRENA_PLANTED_PLUGINS) / kind / "plugin"))
        fs::copy_file(plugin.path(), folder / kind / plugin.path().filename());
}

struct Planting {
    std::string name; // a kind of plugin, or "qt.conf"
    uid_t startedBy;
};

void PrintTo(const Planting& planting, std::ostream* out) {
    *out << planting.name << (planting.startedBy == 0 ? " by root" : " by an ordinary user");
}

class PlantedBesideTheProgram : public ::testing::TestWithParam<Planting> {
protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can act as the planter and as another user";
        for (const fs::path& folder : {shared, markers, home}) {
            fs::create_directories(folder);
            fs::permissions(folder, fs::perms(01777));
        }
        fs::copy_file(linuxProgram(), shared / "kavrena");
    }

    // Every kind in a folder of the planter's, and a qt.conf beside the program naming it as
    // the place of Qt's plugins.
    void plantAQtConf() {
        const fs::path plugins = scratch.path() / "planters-plugins";
        for (const std::string& kind : plantedKinds())
            plant(kind, plugins);
        giveToThePlanter(plugins);
        writeFile(shared / "qt.conf", "[Paths]\nPlugins=" + plugins.string() + "\n");
        giveToThePlanter(shared / "qt.conf");
    }

    ScratchDirectory scratch;
    fs::path shared = scratch.path() / "shared";
    fs::path markers = scratch.path() / "markers";
    fs::path home = scratch.path() / "home";
};

TEST_P(PlantedBesideTheProgram, NeverRunsInsideIt) {
    const Planting& planting = GetParam();
    if (planting.name == "qt.conf") {
        plantAQtConf();
    } else {
        plant(planting.name, shared);
        giveToThePlanter(shared / planting.name);
    }

    VirtualDisplay display;
    ASSERT_TRUE(display.isRunning());
    XInput input(display);
    const fs::path marker = markers / "loaded";
    QProcessEnvironment environment = display.environment();
    environment.insert("KAVRENA_PLANTED_MARKER", QString::fromStdString(marker.string()));
    environment.insert("HOME", QString::fromStdString(home.string()));
    environment.remove("XDG_RUNTIME_DIR"); // root's
    const std::string user = std::to_string(planting.startedBy);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral("setpriv"),
                  {QString::fromStdString("--reuid=" + user),
                   QString::fromStdString("--regid=" + user), "--clear-groups", "--",
                   QString::fromStdString((shared / "kavrena").string())});
    const auto window = input.waitForWindow(kCaption);
    program.kill();
    program.waitForFinished(5'000);

    EXPECT_TRUE(window.has_value()) << "the window did not open";
    EXPECT_FALSE(fs::exists(marker)) << "loaded: " << readFile(marker);
    EXPECT_EQ(program.readAllStandardError().toStdString(), "");
}

std::vector<Planting> plantings() {
    std::vector<Planting> all;
    std::vector<std::string> names = plantedKinds();
    names.emplace_back("qt.conf");
    for (const std::string& name : names)
        for (const uid_t user : {uid_t{0}, kOrdinaryUser})
            all.push_back({name, user});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlantedBesideTheProgram, ::testing::ValuesIn(plantings()),
                         [](const auto& info) {
                             std::string name =
                                 info.param.name == "qt.conf" ? "QtConf" : info.param.name;
                             return name + (info.param.startedBy == 0 ? "ByRoot" : "ByAUser");
                         });

} // namespace
} // namespace kavrena::testing
