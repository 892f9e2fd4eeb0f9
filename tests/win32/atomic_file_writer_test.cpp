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

// The process id of a program that has run and ended.
DWORD endedProcess() {
    const PROCESS_INFORMATION process = startProgram(L"cmd.exe /c exit");
    if (process.hProcess == nullptr)
        return 0;
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    return process.dwProcessId;
}

// A save killed before its rename leaves its temporary file, of the program's own form, hidden
// or not (Wine gives a file its attributes only after making it); the next save takes it away,
// and nothing else: not a file of that form of a process still running, nor a person's file of
// any other name.
TEST_F(AtomicWrite, TakesAwayWhatAKilledSaveLeftAndNothingElse) {
    const DWORD ended = endedProcess();
    ASSERT_NE(ended, 0u);
    // A program that is still running: a saver, busy in a folder of its own.
    const fs::path elsewhere = scratch.path() / "elsewhere";
    fs::create_directory(elsewhere);
    const PROCESS_INFORMATION running =
        startProgram(L"\"" + onDriveZ(KAVRENA_SAVE_LOOP) + L"\" \"" + elsewhere.wstring() + L"\"");
    ASSERT_NE(running.hProcess, nullptr);
    const auto leftoverOf = [](DWORD process, std::uint64_t random) {
        return temporaryFileName("WeeWindowListSetting.plist", process, random);
    };
    const std::vector<std::string> leftovers = {leftoverOf(ended, 1), leftoverOf(ended, 2)};
    writeFile(scratch.path() / leftovers[0], document.substr(0, 100));
    ASSERT_TRUE(SetFileAttributesW((scratch.path() / leftovers[0]).c_str(), FILE_ATTRIBUTE_HIDDEN));
    writeFile(scratch.path() / leftovers[1], ""); // as a kill inside Wine's CreateFileW leaves it
    const std::vector<std::string> kept = {
        leftoverOf(running.dwProcessId, 3),          // of a running process
        "WeeWindowListSetting.plist.1-old copy.tmp", // a person's
        "WeeWindowListSetting.plist.bak",
    };
    for (const std::string& name : kept)
        writeFile(scratch.path() / name, name);
    ASSERT_TRUE(SetFileAttributesW((scratch.path() / kept[0]).c_str(), FILE_ATTRIBUTE_HIDDEN));

    const bool written = writer.writeWholeFile(utf8(target), asBytes(document));
    TerminateProcess(running.hProcess, 9);
    WaitForSingleObject(running.hProcess, 10'000);
    CloseHandle(running.hProcess);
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
