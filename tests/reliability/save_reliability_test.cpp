// A save under every failure it can meet, under SIGKILL, and beside a second program saving.
#include "model/temporary_file_name.h"
#include "support/default_rows.h"
#include "support/extended_attributes.h"
#include "support/neighbour_files.h"
#include "support/scratch_directory.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kavrena::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

const std::string kTarget = "WeeWindowListSetting.plist";

// Runs the command and gives what it printed, trimmed.
std::string outputOf(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            output += buffer;
        pclose(pipe);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    return output;
}

// Runs the save probe and gives what it printed, trimmed.
std::string probe(const std::string& arguments, bool withFaultShim = false) {
    std::string command;
    if (withFaultShim)
        // Under AddressSanitizer the shim comes before its runtime, which it then tolerates.
        command = "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD='" KAVRENA_FAULT_SHIM "' ";
    return outputOf(command + "'" KAVRENA_SAVE_PROBE "' " + arguments);
}

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

struct FaultCase {
    int error;
    bool earlierFile;
};

void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << strerrorname_np(fault.error)
         << (fault.earlierFile ? " over an earlier file" : " into an empty folder");
}

class EveryFailurePointOfASave : public ::testing::TestWithParam<FaultCase> {};

// Each file-system call of one save fails in turn. Whatever fails, the file is the earlier
// one or the complete new one, the user is told of success only when it is the new one, and
// nothing else is left in the directory.
TEST_P(EveryFailurePointOfASave, LeavesTheEarlierOrTheNewDocumentAndSaysWhich) {
    const FaultCase& fault = GetParam();
    const std::string earlier = std::string(9'000, 'e') + "\n";
    const std::string document = defaultDocument();

    int calls = 0;
    {
        ScratchDirectory scratch;
        if (fault.earlierFile)
            writeFile(scratch.path() / kTarget, earlier);
        const std::string counted = probe("count " + quoted(scratch.path()) + " a", true);
        ASSERT_EQ(counted.rfind("success ", 0), 0u) << counted;
        calls = std::stoi(counted.substr(8));
    }
    ASSERT_GT(calls, 5) << "the shim saw no save";

    int reportedFailures = 0;
    for (int failAt = 1; failAt <= calls; ++failAt) {
        SCOPED_TRACE("failing call " + std::to_string(failAt) + " of " + std::to_string(calls));
        ScratchDirectory scratch;
        if (fault.earlierFile)
            writeFile(scratch.path() / kTarget, earlier);
        const std::string outcome =
            probe("fail " + std::to_string(failAt) + " " + std::to_string(fault.error) + " " +
                      quoted(scratch.path()) + " a",
                  true);
        const bool saved =
            fs::exists(scratch.path() / kTarget) && readFile(scratch.path() / kTarget) == document;
        if (!saved && fault.earlierFile) {
            EXPECT_EQ(readFile(scratch.path() / kTarget), earlier);
        }
        if (!saved && !fault.earlierFile) {
            EXPECT_FALSE(fs::exists(scratch.path() / kTarget));
        }
        // Success only for the new file, and never when a call that takes it to the disk
        // failed; the new file with a failure only where the sync that makes its rename last
        // failed.
        const bool reportedSuccess = outcome.starts_with("success");
        if (saved) {
            EXPECT_TRUE(reportedSuccess || outcome.find("after-rename") != std::string::npos)
                << outcome;
        } else {
            EXPECT_FALSE(reportedSuccess) << outcome;
        }
        if (outcome.find("durability") != std::string::npos) {
            EXPECT_FALSE(reportedSuccess) << "a failed sync or close said success: " << outcome;
        }
        reportedFailures += reportedSuccess ? 0 : 1;
        if (saved || fault.earlierFile) {
            EXPECT_THAT(scratch.entries(), ElementsAre(kTarget));
        } else {
            EXPECT_THAT(scratch.entries(), ::testing::IsEmpty());
        }
    }
    EXPECT_GT(reportedFailures, 0) << "no injected fault made a save fail";
    std::printf("%d failure points, %d of them failed the save\n", calls, reportedFailures);
}

INSTANTIATE_TEST_SUITE_P(Faults, EveryFailurePointOfASave,
                         ::testing::Values(FaultCase{EIO, true}, FaultCase{ENOSPC, true},
                                           FaultCase{EIO, false}, FaultCase{ENOSPC, false}),
                         [](const auto& info) {
                             return std::string(strerrorname_np(info.param.error)) +
                                    (info.param.earlierFile ? "OverEarlierFile"
                                                            : "IntoEmptyDirectory");
                         });

// A healthy system may store a write in parts, or interrupt it before it stores anything: the
// save writes on until the whole document is there, and says so.
TEST(SaveWithInterruptedAndShortWrites, WritesTheWholeDocumentAndSaysSo) {
    ScratchDirectory scratch;
    writeFile(scratch.path() / kTarget, "earlier");
    EXPECT_EQ(probe("choppy " + quoted(scratch.path()) + " a", true), "success");
    EXPECT_EQ(readFile(scratch.path() / kTarget), defaultDocument());
    EXPECT_THAT(scratch.entries(), ElementsAre(kTarget));
}

// The two documents the probe writes, made by clean saves.
struct TwoDocuments {
    std::string a;
    std::string b;
};

TwoDocuments referenceDocuments() {
    ScratchDirectory scratch;
    TwoDocuments documents;
    probe("save " + quoted(scratch.path()) + " a");
    documents.a = readFile(scratch.path() / kTarget);
    probe("save " + quoted(scratch.path()) + " b");
    documents.b = readFile(scratch.path() / kTarget);
    return documents;
}

// A kill between the temporary file's naming and its rename leaves it behind; the settings file
// itself is whole all the same, and the next save takes the leftover away.
TEST(SaveUnderSigkill, FileIsAlwaysOneOfTheTwoWholeDocumentsAndTheNextSaveLeavesNothingElse) {
    const TwoDocuments documents = referenceDocuments();
    ASSERT_EQ(documents.a, defaultDocument());
    ASSERT_NE(documents.a, documents.b);
    ScratchDirectory scratch;
    probe("save " + quoted(scratch.path()) + " a");

    std::mt19937 random(20261211);
    std::uniform_int_distribution<int> delayMicroseconds(0, 40'000);
    int killsThatLeftAFile = 0;
    constexpr int kKills = 200;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t saver = fork();
        if (saver == 0) {
            execl(KAVRENA_SAVE_PROBE, KAVRENA_SAVE_PROBE, "loop", scratch.path().c_str(), nullptr);
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(saver, SIGKILL);
        int status = 0;
        waitpid(saver, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended by itself";

        const std::string file = readFile(scratch.path() / kTarget);
        ASSERT_TRUE(file == documents.a || file == documents.b)
            << "after kill " << kill << " the file holds " << file.size() << " other bytes";
        killsThatLeftAFile += scratch.entries().size() > 1 ? 1 : 0;
        ASSERT_LE(scratch.entries().size(), 2u) << "leftovers of earlier kills stayed";
    }
    EXPECT_EQ(probe("save " + quoted(scratch.path()) + " b"), "success");
    EXPECT_THAT(scratch.entries(), ElementsAre(kTarget));
    RecordProperty("KillsThatLeftAFile", killsThatLeftAFile);
    std::printf("%d kills, %d left a file beside the settings file\n", kKills, killsThatLeftAFile);
}

#ifdef KAVRENA_STRACE
// A system call of a save: its name and which of the process's calls of that name it is.
struct KillPoint {
    std::string call;
    int occurrence;
};

std::string traced(const std::string& strace, const fs::path& trace, const std::string& probeCall) {
    // LeakSanitizer cannot run under a tracer: a sanitizer build leaves its leak check out.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" KAVRENA_STRACE "' " + strace +
                                " -o " + quoted(trace) + " '" KAVRENA_SAVE_PROBE "' " + probeCall +
                                " >/dev/null";
    if (std::system(command.c_str()) != 0)
        return {};
    std::string lines = readFile(trace);
    fs::remove(trace);
    return lines;
}

fs::path traceFileBeside(const ScratchDirectory& scratch) {
    return scratch.path().parent_path() / (scratch.path().filename().string() + ".trace");
}

// What a save killed before its rename leaves: a file at one of the user's own names, the last,
// which no neighbour takes.
void writeLeftover(const fs::path& folder) {
    writeFile(folder / temporaryFileNameOfUser(kTarget, ::geteuid(), kTemporarySlotsOfAUser - 1),
              "left over");
}

// Every system call of one save over an earlier file with a killed save's leftover beside it,
// read from strace: from the opening of the folder to the line that tells the outcome.
std::vector<KillPoint> systemCallsOfASave() {
    ScratchDirectory scratch;
    probe("save " + quoted(scratch.path()) + " a");
    writeLeftover(scratch.path());
    const std::string trace =
        traced("", traceFileBeside(scratch), "save " + quoted(scratch.path()) + " b");
    const std::string folder = "\"" + scratch.path().string() + "\"";
    std::vector<KillPoint> points;
    std::map<std::string, int> seen;
    bool inTheSave = false;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t open = line.find('(');
        if (open == std::string::npos || !std::isalpha(static_cast<unsigned char>(line[0])))
            continue;
        const std::string call = line.substr(0, open);
        const int occurrence = ++seen[call];
        inTheSave = inTheSave || (call != "execve" && line.find(folder) != std::string::npos);
        if (call == "write" && line.starts_with("write(1,"))
            break;
        if (inTheSave)
            points.push_back({call, occurrence});
    }
    return points;
}

// strace kills the save at each of its system calls in turn; the file is then the earlier or
// the new whole document, and the next save leaves the new document, the neighbours as they
// were, and nothing else.
TEST(SaveKilledAtEachSystemCall, LeavesAWholeDocumentAndTheNextSaveNothingElse) {
    const TwoDocuments documents = referenceDocuments();
    const std::vector<KillPoint> points = systemCallsOfASave();
    ASSERT_GT(points.size(), 10u) << "the trace showed no save";
    std::set<std::string> kinds;
    for (const KillPoint& point : points) {
        SCOPED_TRACE(point.call + " #" + std::to_string(point.occurrence));
        kinds.insert(point.call);
        ScratchDirectory scratch;
        makeNeighbours(scratch.path());
        probe("save " + quoted(scratch.path()) + " a");
        writeLeftover(scratch.path());
        // exec: the shell does not stay to report the kill. LeakSanitizer cannot run under a
        // tracer.
        const std::string command =
            "ASAN_OPTIONS=detect_leaks=0 exec '" KAVRENA_STRACE "' -o /dev/null -f -e trace=" +
            point.call + " -e inject=" + point.call +
            ":signal=KILL:when=" + std::to_string(point.occurrence) +
            " '" KAVRENA_SAVE_PROBE "' save " + quoted(scratch.path()) + " b >/dev/null";
        EXPECT_NE(std::system(command.c_str()), 0) << "the save was not killed";

        const std::string file = readFile(scratch.path() / kTarget);
        EXPECT_TRUE(file == documents.a || file == documents.b);
        EXPECT_EQ(probe("save " + quoted(scratch.path()) + " b"), "success");
        EXPECT_EQ(readFile(scratch.path() / kTarget), documents.b);
        std::vector<std::string> expected = neighbourNames();
        expected.push_back(kTarget);
        std::ranges::sort(expected);
        EXPECT_EQ(scratch.entries(), expected);
        expectNeighboursIntact(scratch.path());
    }
    for (const char* call :
         {"flock", "unlinkat", "openat", "fchown", "fchmod", "write", "fsync", "renameat"})
        EXPECT_TRUE(kinds.contains(call)) << "no kill at " << call;
    std::printf("%zu kills, one at each system call of a save\n", points.size());
}

struct Durability {
    const char* name;
    fs::perms folderMode;
    bool asAnotherUser;
    const char* lastSync;
};

void PrintTo(const Durability& durability, std::ostream* out) {
    *out << durability.name;
}

class SaveOnDisk : public ::testing::TestWithParam<Durability> {};

// What makes the save last: the data reaches the disk before the rename, and the rename itself
// before the program says that it succeeded: through the folder's sync, or, where the user may
// write the folder but not read it, the file system's.
TEST_P(SaveOnDisk, SyncsTheDataBeforeTheRenameAndTheRenameBeforeItSaysSo) {
    const Durability& durability = GetParam();
    if (durability.asAnotherUser && ::geteuid() != 0)
        GTEST_SKIP() << "only root can save as another user";
    ScratchDirectory scratch;
    const fs::path folder = scratch.path() / "folder";
    fs::create_directory(folder);
    probe("save " + quoted(folder) + " a");
    std::string user;
    if (durability.asAnotherUser) {
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown((folder / kTarget).c_str(), 65534, 65534), 0);
        user = "as 65534 ";
    }
    fs::permissions(folder, durability.folderMode);
    const std::string trace =
        traced("-f -y -e trace=fsync,syncfs,renameat,write", traceFileBeside(scratch),
               user + "save " + quoted(folder) + " b");
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(readFile(folder / kTarget), referenceDocuments().b);

    std::vector<std::string> calls;
    std::istringstream lines(trace);
    const std::string theFolder = "<" + folder.string() + ">)";
    for (std::string line; std::getline(lines, line);) {
        line.erase(0, line.find_first_not_of("0123456789 ")); // the process, padded
        if (line.starts_with("fsync(") && line.find(theFolder) != std::string::npos)
            calls.emplace_back("sync the folder");
        else if (line.starts_with("fsync("))
            calls.emplace_back("sync the data");
        else if (line.starts_with("syncfs("))
            calls.emplace_back("sync the file system");
        else if (line.starts_with("renameat("))
            calls.emplace_back("rename");
        else if (line.starts_with("write(1"))
            calls.emplace_back("say success");
    }
    EXPECT_THAT(calls, ElementsAre("sync the data", "rename", durability.lastSync, "say success"));
}

INSTANTIATE_TEST_SUITE_P(Folders, SaveOnDisk,
                         ::testing::Values(Durability{"Readable", fs::perms(0755), false,
                                                      "sync the folder"},
                                           Durability{"WritableButNotReadable", fs::perms(0300),
                                                      true, "sync the file system"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The save probe under strace, with its options: a delay or a kill at one of the save's calls.
std::string probeUnderStrace(const std::string& options, const std::string& arguments) {
    // LeakSanitizer cannot run under a tracer.
    return outputOf("ASAN_OPTIONS=detect_leaks=0 '" KAVRENA_STRACE "' -o /dev/null " + options +
                    " '" KAVRENA_SAVE_PROBE "' " + arguments);
}

// One of a process's files in /proc; empty once the process has ended, where a stream's read
// would throw ("No such process").
std::string processFile(const fs::path& file) {
    std::string content;
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return content;
    char buffer[4096];
    for (ssize_t got; (got = ::read(descriptor, buffer, sizeof buffer)) > 0;)
        content.append(buffer, static_cast<std::size_t>(got));
    ::close(descriptor);
    return content;
}

// Whether a save probe working in the folder is held by its tracer as it enters that system
// call, as the system shows the process in /proc.
bool probeIsHeldAt(const fs::path& folder, long call) {
    // Processes come and go while the folder is read: an error ends the look, never the test.
    std::error_code error;
    for (fs::directory_iterator process("/proc", error), end; !error && process != end;
         process.increment(error)) {
        std::string arguments = processFile(process->path() / "cmdline");
        std::vector<std::string> argv;
        for (std::size_t end = 0; (end = arguments.find('\0')) != std::string::npos;) {
            argv.push_back(arguments.substr(0, end));
            arguments.erase(0, end + 1);
        }
        if (argv.empty() || argv[0] != KAVRENA_SAVE_PROBE ||
            std::ranges::find(argv, folder.string()) == argv.end())
            continue;
        std::istringstream state(processFile(process->path() / "syscall"));
        long current = -1;
        if (state >> current && current == call)
            return true;
    }
    return false;
}

bool waitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Holds the probe at its first call of that name, for the time given.
std::string heldAt(const char* call, int seconds) {
    return std::string("-e trace=") + call + " -e inject=" + call +
           ":delay_enter=" + std::to_string(seconds * 1'000'000) + ":when=1";
}

// Root saves over another user's file in a folder anyone may write, like /tmp. Held between the
// look at that file and the copy of its attributes (strace delays the save there), the other
// user swaps the name for a hard link to a file of root's that carries a user attribute and an
// ACL entry. No file the other user owns ever carries them: the save copies only what belongs to
// the file it looked at, and replaces no name that holds another file by then: it says it
// failed, and the name holds what was swapped in.
TEST(SaveRacedByASwapOfTheName, NeverGivesAnotherFilesAttributesAway) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as both users";
    constexpr uid_t kOtherUser = 65534;
    ScratchDirectory scratch;
    const fs::path shared = scratch.path() / "shared";
    const fs::path rootsOwn = scratch.path() / "roots";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms(01777));
    fs::create_directory(rootsOwn);
    const fs::path target = shared / kTarget;
    writeFile(target, "the other user's");
    ASSERT_EQ(::chown(target.c_str(), kOtherUser, kOtherUser), 0);
    const fs::path secret = rootsOwn / "secret";
    writeFile(secret, "root's");
    const std::string acl = aclGivingUser1000ReadWrite();
    ASSERT_EQ(::setxattr(secret.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0)
        << "the file system takes no ACL";
    ASSERT_EQ(::setxattr(secret.c_str(), "user.secret", "root's", 6, 0), 0);

    // The save stops for 3 s as it comes to set its file's mode, after the look and before the
    // copy.
    std::string outcome;
    // jthreads: a failure thrown meanwhile joins the save instead of ending the test program.
    std::jthread save(
        [&] { outcome = probeUnderStrace(heldAt("fchmod", 3), "save " + quoted(shared) + " a"); });
    const bool held = waitUntil([&] { return probeIsHeldAt(shared, SYS_fchmod); });
    fs::create_hard_link(secret, shared / "swap");
    fs::rename(shared / "swap", target);
    save.join();
    ASSERT_TRUE(held) << "the save was never seen between its look and its copy";

    EXPECT_EQ(outcome, "failure");
    EXPECT_TRUE(fs::equivalent(target, secret)) << "the name no longer holds what was swapped in";
    for (const auto& entry : fs::directory_iterator(shared)) {
        struct stat file {};
        ASSERT_EQ(::lstat(entry.path().c_str(), &file), 0);
        if (file.st_uid != kOtherUser)
            continue;
        EXPECT_EQ(attribute(entry.path(), "user.secret"), "") << entry.path();
        EXPECT_EQ(attribute(entry.path(), "system.posix_acl_access"), "") << entry.path();
    }
    EXPECT_EQ(readFile(secret), "root's");
    EXPECT_EQ(attribute(secret, "user.secret"), "root's");
    EXPECT_THAT(ScratchDirectory::entriesOf(shared), ElementsAre(kTarget));
}

// The save looks at the name once more just before its rename; a file put at the name in the
// instant between the two is replaced like the earlier file, and nothing of it reaches the new
// file: not its content, its mode or its attributes.
TEST(SaveRacedByASwapOfTheName, AtTheRenameReplacesWhatWasSwappedInAndTakesNothingOfIt) {
    const TwoDocuments documents = referenceDocuments();
    ScratchDirectory scratch;
    const fs::path target = scratch.path() / kTarget;
    writeFile(target, "earlier");
    fs::permissions(target, fs::perms(0640));
    const fs::path other = scratch.path() / "other";
    writeFile(other, "another file");
    fs::permissions(other, fs::perms(0604));
    ASSERT_EQ(::setxattr(other.c_str(), "user.other", "theirs", 6, 0), 0)
        << "the file system takes no user attribute";

    std::string outcome;
    std::jthread save([&] {
        outcome = probeUnderStrace(heldAt("renameat", 2), "save " + quoted(scratch.path()) + " a");
    });
    const bool held = waitUntil([&] { return probeIsHeldAt(scratch.path(), SYS_renameat); });
    fs::create_hard_link(other, scratch.path() / "swap");
    fs::rename(scratch.path() / "swap", target);
    save.join();
    ASSERT_TRUE(held) << "the save was never seen at its rename";

    EXPECT_EQ(outcome, "success");
    EXPECT_EQ(readFile(target), documents.a);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
    EXPECT_EQ(attribute(target, "user.other"), "");
    EXPECT_EQ(readFile(other), "another file");
    EXPECT_EQ(attribute(other, "user.other"), "theirs");
    EXPECT_THAT(scratch.entries(), ElementsAre(kTarget, "other"));
}

struct TwoSaves {
    const char* name;
    // strace's options for the second save; none: it runs as it is.
    std::string second;
    // Whose document is at the name in the end, and what each save says ("" when killed).
    char lastDocument;
    const char* firstSays;
    const char* secondSays;
};

void PrintTo(const TwoSaves& saves, std::ostream* out) {
    *out << saves.name;
}

class TwoSavesOfOneUserAtOnce : public ::testing::TestWithParam<TwoSaves> {};

// Someone else holds the folder's lock, so the first save goes on without it after its second of
// waiting, and is held at the sync of its written file (its first sync: a sanitizer's runtime
// may write before the save does). The second save then gets the lock and saves beside it:
// killed at its own sync, at once, or held there longer than the first. Each renames its
// own whole file or nothing: the name holds one whole document, a success box only stands for
// the save's own document at the name (the save that finds the other's file there by its rename
// says it failed), and the next save leaves the settings file alone.
TEST_P(TwoSavesOfOneUserAtOnce, EachRenamesOnlyItsOwnWholeFile) {
    const TwoSaves& saves = GetParam();
    const TwoDocuments documents = referenceDocuments();
    ScratchDirectory scratch;
    const std::string folder = quoted(scratch.path());
    writeFile(scratch.path() / kTarget, "earlier");
    const int lock = ::open(scratch.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);

    std::string first;
    std::jthread firstSave(
        [&] { first = probeUnderStrace(heldAt("fsync", 2), "save " + folder + " a"); });
    const bool firstHeld = waitUntil([&] { return probeIsHeldAt(scratch.path(), SYS_fsync); });
    ::close(lock);
    const std::string second = saves.second.empty()
                                   ? probe("save " + folder + " b")
                                   : probeUnderStrace(saves.second, "save " + folder + " b");
    firstSave.join();
    ASSERT_TRUE(firstHeld) << "the first save was never seen at its sync";

    const std::string file = readFile(scratch.path() / kTarget);
    const std::string whose = file == documents.a   ? "a"
                              : file == documents.b ? "b"
                                                    : std::to_string(file.size()) + " other bytes";
    EXPECT_EQ(whose, std::string(1, saves.lastDocument));
    EXPECT_EQ(first, saves.firstSays);
    EXPECT_EQ(second, saves.secondSays);
    EXPECT_EQ(probe("save " + folder + " a"), "success");
    EXPECT_THAT(scratch.entries(), ElementsAre(kTarget));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, TwoSavesOfOneUserAtOnce,
    ::testing::Values(
        TwoSaves{"SecondKilledAtItsSync", "-e trace=fsync -e inject=fsync:signal=KILL:when=1", 'a',
                 "success", ""},
        TwoSaves{"SecondDoneWhileTheFirstIsHeld", "", 'b', "failure", "success"},
        TwoSaves{"SecondHeldLongerThanTheFirst", heldAt("fsync", 4), 'a', "success", "failure"}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts the system calls of one save, as strace -c sums them up.
int systemCallsOfOneSave(const fs::path& folder) {
    ScratchDirectory traces;
    const fs::path summary = traces.path() / "summary";
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" KAVRENA_STRACE "' -f -c -o " +
                                quoted(summary) + " '" KAVRENA_SAVE_PROBE "' save " +
                                quoted(folder) + " b >/dev/null";
    if (std::system(command.c_str()) != 0)
        return -1;
    std::istringstream lines(readFile(summary));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
        if (words.size() >= 4 && words.back() == "total")
            return std::stoi(words[3]);
    }
    return -1;
}

// A save costs the same in a folder of 100,000 files, or of 100,000 names of the program's
// temporary form that another user planted, as in an empty one: it never reads the folder.
TEST(SaveInACrowdedFolder, MakesAsManySystemCallsAsInAnEmptyOne) {
    constexpr int kCrowd = 100'000;
    // In memory where there is such a folder: what is counted does not depend on the disk, and
    // 200,000 files are made there in seconds.
    const fs::path inMemory = "/dev/shm";
    const ScratchDirectory scratch(fs::is_directory(inMemory) ? inMemory
                                                              : fs::temp_directory_path());
    const fs::path empty = scratch.path() / "empty";
    const fs::path ofFiles = scratch.path() / "files";
    const fs::path ofNames = scratch.path() / "planted-names";
    for (const fs::path& folder : {empty, ofFiles, ofNames}) {
        fs::create_directory(folder);
        probe("save " + quoted(folder) + " a");
    }
    for (int file = 0; file < kCrowd; ++file) {
        writeFile(ofFiles / ("photo-" + std::to_string(file) + ".jpg"), "");
        const fs::path planted =
            ofNames / temporaryFileName(kTarget, static_cast<std::uint32_t>(file) + 1, 1);
        writeFile(planted, "");
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);
        }
    }

    const int inEmpty = systemCallsOfOneSave(empty);
    ASSERT_GT(inEmpty, 0) << "strace counted nothing";
    for (const fs::path& crowded : {ofFiles, ofNames}) {
        const int calls = systemCallsOfOneSave(crowded);
        EXPECT_NEAR(calls, inEmpty, 4) << crowded.filename();
        EXPECT_EQ(readFile(crowded / kTarget), referenceDocuments().b);
    }
}

#endif

TEST(TwoProgramsSavingAtOnce, FileIsAlwaysOneWholeDocument) {
    const TwoDocuments documents = referenceDocuments();
    ScratchDirectory scratch;
    const std::string directory = quoted(scratch.path());
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string failuresOfA;
        std::jthread first([&] { failuresOfA = probe("repeat 10 " + directory + " a"); });
        const std::string failuresOfB = probe("repeat 10 " + directory + " b");
        first.join();
        EXPECT_EQ(failuresOfA, "0");
        EXPECT_EQ(failuresOfB, "0");
        const std::string file = readFile(scratch.path() / kTarget);
        EXPECT_TRUE(file == documents.a || file == documents.b);
        EXPECT_THAT(scratch.entries(), ElementsAre(kTarget));
    }
}

} // namespace
} // namespace kavrena::testing
