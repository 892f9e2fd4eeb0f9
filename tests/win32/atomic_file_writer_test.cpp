// The file write on the Windows API, with the faults made for real: a read-only file, a file
// another handle holds open, a missing directory, a directory in the file's place.
#include "win32/atomic_file_writer.h"
#include "win32/unique_handle.h"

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

// A save killed before its rename leaves its temporary file, of the program's own form and
// marked as its own; the next save takes it away, and nothing else: not a file of that form
// without the mark, nor one of a process still running, nor a person's file of any other name.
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
    const std::string leftover = leftoverOf(ended, 1);
    writeFile(scratch.path() / leftover, document.substr(0, 100));
    ASSERT_TRUE(SetFileAttributesW((scratch.path() / leftover).c_str(), FILE_ATTRIBUTE_HIDDEN));
    const std::vector<std::string> kept = {
        leftoverOf(ended, 2),                        // not marked
        leftoverOf(running.dwProcessId, 3),          // marked, of a running process
        "WeeWindowListSetting.plist.1-old copy.tmp", // a person's
        "WeeWindowListSetting.plist.bak",
    };
    for (const std::string& name : kept)
        writeFile(scratch.path() / name, name);
    ASSERT_TRUE(SetFileAttributesW((scratch.path() / kept[1]).c_str(), FILE_ATTRIBUTE_HIDDEN));

    const bool written = writer.writeWholeFile(utf8(target), asBytes(document));
    TerminateProcess(running.hProcess, 9);
    WaitForSingleObject(running.hProcess, 10'000);
    CloseHandle(running.hProcess);
    ASSERT_TRUE(written);
    EXPECT_EQ(readFile(target), document);
    for (const std::string& name : kept)
        EXPECT_EQ(readFile(scratch.path() / name), name);
    EXPECT_FALSE(fs::exists(scratch.path() / leftover));
    EXPECT_EQ(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u)
        << "the settings file keeps the mark";
}

// The names in the folder but the empty, unmarked files of the program's temporary form that
// Wine leaves when a save is killed inside its CreateFileW: Wine makes the file first and gives
// it its attributes after, so such a file cannot be told from a person's and no save removes
// it. Windows makes a file and its attributes at once.
std::vector<std::string> entriesButWinesHalfMadeFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const std::string& name : ScratchDirectory::entriesOf(folder)) {
        const UniqueHandle file =
            owned(CreateFileW((folder / name).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr));
        BY_HANDLE_FILE_INFORMATION information{};
        const bool halfMade = processOfTemporaryFile("WeeWindowListSetting.plist", name) && file &&
                              GetFileInformationByHandle(file.get(), &information) &&
                              (information.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) == 0 &&
                              information.nFileSizeLow == 0 && information.nFileSizeHigh == 0;
        if (!halfMade)
            names.push_back(name);
    }
    return names;
}

// Killed at random moments while it writes, flushes or renames, the saver leaves one whole
// document, sometimes a temporary file beside it; the next save leaves the document alone.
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
        const std::size_t entries = entriesButWinesHalfMadeFiles(scratch.path()).size();
        killsThatLeftAFile += entries > 1 ? 1 : 0;
        ASSERT_LE(entries, 2u) << "leftovers of earlier kills stayed";
    }
    ASSERT_TRUE(writer.writeWholeFile(utf8(target), asBytes(document)));
    EXPECT_THAT(entriesButWinesHalfMadeFiles(scratch.path()),
                ElementsAre("WeeWindowListSetting.plist"));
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
