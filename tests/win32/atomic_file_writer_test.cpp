// The file write on the Windows API, with the faults made for real: a read-only file, a file
// another handle holds open, a missing directory, a directory in the file's place.
#include "win32/atomic_file_writer.h"

#include "model/in_memory_toggle_list.h"
#include "model/platform_services.h"
#include "model/temporary_file_name.h"
#include "support/default_rows.h"
#include "support/scratch_directory.h"
#include "support/wine_programs.h"
#include "win32/wide_text.h"

#include <windows.h>

#include <gmock/gmock.h>

#include <cstdio>
#include <random>

namespace kavrena::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

class AtomicWrite : public ::testing::Test {
protected:
    ScratchDirectory scratch;
    fs::path target = scratch.path() / "WeeWindowListSetting.plist";
    const std::string earlier = std::string(10'000, 'e');
    const std::string document = defaultDocument();
    AtomicFileWriter writer;
};

TEST_F(AtomicWrite, ReplacesALongerFileWholeAndLeavesNothingBeside) {
    writeFile(target, earlier);
    ASSERT_TRUE(writer.writeWholeFile(utf8(target), asBytes(document)));
    EXPECT_EQ(readFile(target), document);
    EXPECT_THAT(scratch.entries(), ElementsAre("WeeWindowListSetting.plist"));
}

// The last part of this user's SID, which names the user's own temporary files.
std::uint32_t userNumber() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return 0;
    alignas(TOKEN_USER) BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    const bool known = GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) != 0;
    CloseHandle(token);
    if (!known)
        return 0;
    const PSID user = reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid;
    return *GetSidSubAuthority(user, *GetSidSubAuthorityCount(user) - 1u);
}

std::string ofTheUser(unsigned slot) {
    return temporaryFileNameOfUser("WeeWindowListSetting.plist", userNumber(), slot);
}

// A save killed before its rename leaves its temporary file at one of the user's own names,
// hidden or not (Wine gives a file its attributes only after making it); the next save takes it
// away, and nothing else: not the file of a save still writing, which holds it open, nor a file
// of the random form, nor a person's file of any other name.
TEST_F(AtomicWrite, TakesAwayWhatAKilledSaveLeftAndNothingElse) {
    const std::vector<std::string> leftovers = {ofTheUser(0), ofTheUser(1)};
    writeFile(scratch.path() / leftovers[0], document.substr(0, 100));
    ASSERT_TRUE(SetFileAttributesW((scratch.path() / leftovers[0]).c_str(), FILE_ATTRIBUTE_HIDDEN));
    writeFile(scratch.path() / leftovers[1], ""); // as a kill inside Wine's CreateFileW leaves it
    const std::vector<std::string> kept = {
        ofTheUser(2), // a save's, still writing
        temporaryFileName("WeeWindowListSetting.plist", 4711, 1),
        "WeeWindowListSetting.plist.1-old copy.tmp", // a person's
        "WeeWindowListSetting.plist.bak",
    };
    for (const std::string& name : kept)
        writeFile(scratch.path() / name, name);
    ASSERT_TRUE(SetFileAttributesW((scratch.path() / kept[1]).c_str(), FILE_ATTRIBUTE_HIDDEN));
    const HANDLE writing =
        CreateFileW((scratch.path() / kept[0]).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writing, INVALID_HANDLE_VALUE);

    const bool written = writer.writeWholeFile(utf8(target), asBytes(document));
    CloseHandle(writing);
    ASSERT_TRUE(written);
    EXPECT_EQ(readFile(target), document);
    for (const std::string& name : kept)
        EXPECT_EQ(readFile(scratch.path() / name), name);
    for (const std::string& name : leftovers)
        EXPECT_FALSE(fs::exists(scratch.path() / name)) << name;
}

bool isHidden(const fs::path& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
}

// Whether the file system keeps that attribute on a file at all: Wine keeps the hidden one, but
// not "not content indexed", and shows every file it has no attributes for as to be archived.
bool fileSystemKeeps(const fs::path& folder, DWORD attribute) {
    const fs::path probe = folder / "attribute probe";
    writeFile(probe, "");
    const bool kept = SetFileAttributesW(probe.c_str(), attribute) &&
                      (GetFileAttributesW(probe.c_str()) & attribute) != 0 &&
                      SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_NORMAL) &&
                      (GetFileAttributesW(probe.c_str()) & attribute) == 0;
    DeleteFileW(probe.c_str());
    return kept;
}

// The attributes a user gives the settings file stay with it; a new one has normal attributes.
// The save's own file is hidden while it is written, and that never reaches the settings file.
TEST_F(AtomicWrite, KeepsTheAttributesTheUserGaveTheEarlierFile) {
    DWORD checked = 0;
    for (const DWORD attribute :
         {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_NOT_CONTENT_INDEXED})
        checked |= fileSystemKeeps(scratch.path(), attribute) ? attribute : 0;
    ASSERT_NE(checked & FILE_ATTRIBUTE_HIDDEN, 0u) << "the file system keeps no hidden file";
    const struct {
        bool earlierFile;
        DWORD given;
    } cases[] = {
        {false, 0},
        {true, FILE_ATTRIBUTE_NORMAL},
        {true, FILE_ATTRIBUTE_HIDDEN},
        {true, FILE_ATTRIBUTE_ARCHIVE},
        {true, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
        {true, FILE_ATTRIBUTE_NOT_CONTENT_INDEXED},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE("earlier file " + std::to_string(each.earlierFile) + ", attributes " +
                     std::to_string(each.given));
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(target.c_str());
        if (each.earlierFile) {
            writeFile(target, earlier);
            ASSERT_TRUE(SetFileAttributesW(target.c_str(), each.given));
        }
        ASSERT_TRUE(writer.writeWholeFile(utf8(target), asBytes(document)));
        EXPECT_EQ(readFile(target), document);
        EXPECT_EQ(GetFileAttributesW(target.c_str()) & checked, each.given & checked);
        EXPECT_THAT(scratch.entries(), ElementsAre("WeeWindowListSetting.plist"));
    }
}

// Killed at random moments while it makes its file, writes, flushes or renames, the saver leaves
// one whole document, never hidden, sometimes a temporary file beside it; the next save leaves
// the document alone.
TEST_F(AtomicWrite, KilledSavesLeaveAWholeDocumentAndTheNextSaveNothingElse) {
    InMemoryToggleList unticked = defaultRows();
    for (int row = 0; row < unticked.rowCount(); ++row)
        unticked.setTicked(row, false);
    const std::string documentB = documentOf(unticked);
    ASSERT_TRUE(writer.writeWholeFile(utf8(target), asBytes(document)));

    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> delayMilliseconds(20, 120);
    int killsThatLeftAFile = 0;
    constexpr int kKills = 30;
    for (int kill = 0; kill < kKills; ++kill) {
        const PROCESS_INFORMATION saver = startProgram(L"\"" + onDriveZ(KAVRENA_SAVE_LOOP) +
                                                       L"\" \"" + scratch.path().wstring() + L"\"");
        ASSERT_NE(saver.hProcess, nullptr) << "the saver did not start: error " << GetLastError();
        Sleep(static_cast<DWORD>(delayMilliseconds(random)));
        TerminateProcess(saver.hProcess, 9);
        const DWORD ended = WaitForSingleObject(saver.hProcess, 10'000);
        CloseHandle(saver.hProcess);
        ASSERT_EQ(ended, WAIT_OBJECT_0) << "the saver outlived its kill";

        const std::string file = readFile(target);
        ASSERT_TRUE(file == document || file == documentB)
            << "after kill " << kill << " the file holds " << file.size() << " other bytes";
        ASSERT_FALSE(isHidden(target)) << "after kill " << kill << " the settings file is hidden";
        killsThatLeftAFile += scratch.entries().size() > 1 ? 1 : 0;
    }
    ASSERT_TRUE(writer.writeWholeFile(utf8(target), asBytes(document)));
    EXPECT_THAT(scratch.entries(), ElementsAre("WeeWindowListSetting.plist"));
    std::printf("%d kills, %d left a file beside the settings file\n", kKills, killsThatLeftAFile);
}

// Two programs saving into one folder at once: each holds its own file until the rename, so the
// other's clean-up never takes it, and every save of both succeeds with nothing left beside.
TEST_F(AtomicWrite, TwoProgramsSavingAtOnceEachSaveTheirOwnFile) {
    const std::wstring saves =
        L"\"" + onDriveZ(KAVRENA_SAVE_LOOP) + L"\" \"" + scratch.path().wstring() + L"\" 100";
    PROCESS_INFORMATION savers[] = {startProgram(saves), startProgram(saves)};
    for (PROCESS_INFORMATION& saver : savers) {
        ASSERT_NE(saver.hProcess, nullptr) << "a saver did not start: error " << GetLastError();
        EXPECT_EQ(WaitForSingleObject(saver.hProcess, 60'000), WAIT_OBJECT_0);
        DWORD failures = 1;
        GetExitCodeProcess(saver.hProcess, &failures);
        CloseHandle(saver.hProcess);
        EXPECT_EQ(failures, 0u) << "a save failed";
    }
    EXPECT_EQ(readFile(target).size(), document.size());
    EXPECT_THAT(scratch.entries(), ElementsAre("WeeWindowListSetting.plist"));
}

TEST_F(AtomicWrite, WritesIntoADirectoryWithAChineseName) {
    const fs::path directory = scratch.path() / u8"测试 目录";
    fs::create_directory(directory);
    ASSERT_TRUE(
        writer.writeWholeFile(utf8(directory / "WeeWindowListSetting.plist"), asBytes(document)));
    EXPECT_EQ(readFile(directory / "WeeWindowListSetting.plist"), document);
}

TEST_F(AtomicWrite, KeepsAReadOnlyFile) {
    writeFile(target, earlier);
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(writer.writeWholeFile(utf8(target), asBytes(document)));
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(readFile(target) == earlier) << "the earlier file changed";
    EXPECT_THAT(scratch.entries(), ElementsAre("WeeWindowListSetting.plist"));
}

TEST_F(AtomicWrite, KeepsAFileAnotherProgramHoldsOpen) {
    writeFile(target, earlier);
    // Another program reading the file, sharing reads and writes but not its deletion.
    const HANDLE holder =
        CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(writer.writeWholeFile(utf8(target), asBytes(document)));
    CloseHandle(holder);
    EXPECT_TRUE(readFile(target) == earlier) << "the earlier file changed";
    EXPECT_THAT(scratch.entries(), ElementsAre("WeeWindowListSetting.plist"));

    EXPECT_TRUE(writer.writeWholeFile(utf8(target), asBytes(document))) << "once it is closed";
    EXPECT_EQ(readFile(target), document);
}

TEST_F(AtomicWrite, FailsIntoAMissingDirectoryOrOverADirectory) {
    EXPECT_FALSE(writer.writeWholeFile(
        utf8(scratch.path() / "missing" / "WeeWindowListSetting.plist"), asBytes(document)));
    fs::create_directory(target);
    EXPECT_FALSE(writer.writeWholeFile(utf8(target), asBytes(document)));
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_THAT(scratch.entries(), ElementsAre("WeeWindowListSetting.plist"));
}

TEST(RunDirectory, IsTheDirectoryOfThisProgramWithoutATrailingBackslash) {
    std::wstring self(32'768, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    const RunDirectory directory = runDirectoryOfThisProgram();
    EXPECT_EQ(directory.separator, '\\');
    EXPECT_FALSE(directory.path.ends_with('\\'));
    EXPECT_EQ(toWide(directory.path), self.substr(0, self.rfind(L'\\')));
}

} // namespace
} // namespace kavrena::testing
