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

// The saving user's own names, where the Linux program looks for what a killed save left.
std::string ofTheUsersForm(unsigned slot) {
    return temporaryFileNameOfUser(kSettingsFileName, ::geteuid(), slot);
}

// Of each form: another user's file, a folder and a link.
std::vector<std::string> othersFiles() {
    return {ofTheProgramsForm(2'147'483'647u), ofTheUsersForm(0)};
}
std::vector<std::string> foldersOfTheForm() {
    return {ofTheProgramsForm(2'147'483'646u), ofTheUsersForm(1)};
}
std::vector<std::string> linksOfTheForm() {
    return {ofTheProgramsForm(2'147'483'645u), ofTheUsersForm(2)};
}
constexpr const char* kLinkedFile = "linked file";

bool canGiveFilesAway() {
    return ::geteuid() == 0;
}

} // namespace

void makeNeighbours(const fs::path& folder) {
    for (const std::string& name : plainFiles())
        writeFile(folder / name, name);
    for (const std::string& name : foldersOfTheForm())
        fs::create_directory(folder / name);
    writeFile(folder / kLinkedFile, kLinkedFile);
    for (const std::string& name : linksOfTheForm())
        fs::create_symlink(kLinkedFile, folder / name);
    if (!canGiveFilesAway())
        return;
    for (const std::string& name : othersFiles()) {
        writeFile(folder / name, name);
        ASSERT_EQ(::chown((folder / name).c_str(), kOtherUser, kOtherUser), 0);
    }
}

std::vector<std::string> neighbourNames() {
    std::vector<std::string> names = plainFiles();
    for (const auto& more : {foldersOfTheForm(), linksOfTheForm()})
        names.insert(names.end(), more.begin(), more.end());
    names.emplace_back(kLinkedFile);
    if (canGiveFilesAway()) {
        const std::vector<std::string> others = othersFiles();
        names.insert(names.end(), others.begin(), others.end());
    }
    std::ranges::sort(names);
    return names;
}

void expectNeighboursIntact(const fs::path& folder) {
    for (const std::string& name : plainFiles()) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / name))) << name;
        EXPECT_EQ(readFile(folder / name), name);
    }
    for (const std::string& name : foldersOfTheForm())
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder / name))) << name;
    for (const std::string& name : linksOfTheForm())
        EXPECT_TRUE(fs::is_symlink(folder / name)) << name;
    EXPECT_EQ(readFile(folder / kLinkedFile), kLinkedFile);
    if (!canGiveFilesAway())
        return;
    for (const std::string& name : othersFiles()) {
        struct stat others {};
        ASSERT_EQ(::lstat((folder / name).c_str(), &others), 0) << name;
        EXPECT_EQ(others.st_uid, kOtherUser);
        EXPECT_EQ(readFile(folder / name), name);
    }
}

} // namespace kavrena::testing
