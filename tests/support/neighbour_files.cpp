#include "neighbour_files.h"

#include "model/generate_command.h"
#include "model/temporary_file_name.h"
#include "scratch_directory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace kavrena::testing {
namespace {

namespace fs = std::filesystem;

// A user other than the one saving, where the tests run as root.
constexpr uid_t kOtherUser = 65534;

// Numbers no running process has: the program's own form, from processes long gone.
std::string ofTheProgramsForm(std::uint32_t process) {
    return temporaryFileName(kSettingsFileName, process, 0x0123456789abcdefu);
}

// Names people give copies and notes beside the file, and names other programs leave.
const std::vector<std::string>& plainFiles() {
    static const std::vector<std::string> names = {
        "WeeWindowListSetting.plist.backup",
        "WeeWindowListSetting.plist.iphone",
        "WeeWindowListSetting.plist.phone1",
        "WeeWindowListSetting.plist.Ab12Cd",
        "WeeWindowListSetting.plist.2024-05.tmp",
        "WeeWindowListSetting.plist.1-old copy.tmp",
        "WeeWindowListSetting.plist.7-before phone.tmp",
        "WeeWindowListSetting.plist~",
    };
    return names;
}

std::string othersFile() {
    return ofTheProgramsForm(2'147'483'647u);
}
std::string folderOfTheForm() {
    return ofTheProgramsForm(2'147'483'646u);
}
std::string linkOfTheForm() {
    return ofTheProgramsForm(2'147'483'645u);
}
const std::string kLinkedFile = "linked file";

bool canGiveFilesAway() {
    return ::geteuid() == 0;
}

} // namespace

void makeNeighbours(const fs::path& folder) {
    for (const std::string& name : plainFiles())
        writeFile(folder / name, name);
    fs::create_directory(folder / folderOfTheForm());
    writeFile(folder / kLinkedFile, kLinkedFile);
    fs::create_symlink(kLinkedFile, folder / linkOfTheForm());
    if (canGiveFilesAway()) {
        writeFile(folder / othersFile(), othersFile());
        ASSERT_EQ(::chown((folder / othersFile()).c_str(), kOtherUser, kOtherUser), 0);
    }
}

std::vector<std::string> neighbourNames() {
    std::vector<std::string> names = plainFiles();
    names.insert(names.end(), {folderOfTheForm(), linkOfTheForm(), kLinkedFile});
    if (canGiveFilesAway())
        names.push_back(othersFile());
    std::ranges::sort(names);
    return names;
}

void expectNeighboursIntact(const fs::path& folder) {
    for (const std::string& name : plainFiles()) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / name))) << name;
        EXPECT_EQ(readFile(folder / name), name);
    }
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder / folderOfTheForm())));
    EXPECT_TRUE(fs::is_symlink(folder / linkOfTheForm()));
    EXPECT_EQ(readFile(folder / kLinkedFile), kLinkedFile);
    if (canGiveFilesAway()) {
        struct stat others {};
        ASSERT_EQ(::lstat((folder / othersFile()).c_str(), &others), 0) << othersFile();
        EXPECT_EQ(others.st_uid, kOtherUser);
        EXPECT_EQ(readFile(folder / othersFile()), othersFile());
    }
}

} // namespace kavrena::testing
