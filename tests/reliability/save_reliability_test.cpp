// A save under every failure it can meet, under SIGKILL, and beside a second program saving.
#include "support/default_rows.h"
#include "support/scratch_directory.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kavrena::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

const std::string kTarget = "WeeWindowListSetting.plist";

// Runs the save probe and gives what it printed, trimmed.
std::string probe(const std::string& arguments, bool withFaultShim = false) {
    std::string command;
    if (withFaultShim)
        // Under AddressSanitizer the shim comes before its runtime, which it then tolerates.
        command = "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD='" KAVRENA_FAULT_SHIM "' ";
    command += "'" KAVRENA_SAVE_PROBE "' " + arguments;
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

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

struct FaultCase {
    int error;
    bool earlierFile;
};

class EveryFailurePointOfASave : public ::testing::TestWithParam<FaultCase> {};

// Each file-system call of one save fails in turn. Whatever fails, the file is the earlier
// one or the complete new one, the user is told of a failure exactly when it is not the new
// one, and nothing else is left in the directory.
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
        EXPECT_EQ(outcome.substr(0, 7), saved ? "success" : "failure") << outcome;
        reportedFailures += saved ? 0 : 1;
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
                             return std::string(info.param.error == EIO ? "EIO" : "ENOSPC") +
                                    (info.param.earlierFile ? "OverEarlierFile"
                                                            : "IntoEmptyDirectory");
                         });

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
struct KillPoint {
    const char* call;
    int occurrence; // of the call in the save
};

void PrintTo(const KillPoint& point, std::ostream* out) {
    *out << point.call << '#' << point.occurrence;
}

class SaveKilledAtASystemCall : public ::testing::TestWithParam<KillPoint> {};

// strace kills the save at its n-th call of one kind; the next save then leaves the whole new
// document and nothing else.
TEST_P(SaveKilledAtASystemCall, LeavesAWholeDocumentAndTheNextSaveNothingElse) {
    const TwoDocuments documents = referenceDocuments();
    ScratchDirectory scratch;
    probe("save " + quoted(scratch.path()) + " a");
    const KillPoint point = GetParam();
    const std::string strace = std::string("'" KAVRENA_STRACE "' -o /dev/null -f -e trace=") +
                               point.call + " -e inject=" + point.call +
                               ":signal=KILL:when=" + std::to_string(point.occurrence) + " ";
    const std::string command =
        strace + "'" KAVRENA_SAVE_PROBE "' save " + quoted(scratch.path()) + " b";
    const int status = std::system(command.c_str());
    ASSERT_NE(status, 0) << "the save was not killed at " << point.call;

    const std::string file = readFile(scratch.path() / kTarget);
    EXPECT_TRUE(file == documents.a || file == documents.b);
    EXPECT_EQ(probe("save " + quoted(scratch.path()) + " b"), "success");
    EXPECT_EQ(readFile(scratch.path() / kTarget), documents.b);
    EXPECT_THAT(scratch.entries(), ElementsAre(kTarget));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, SaveKilledAtASystemCall,
    ::testing::Values(KillPoint{"flock", 1}, KillPoint{"getdents64", 1}, KillPoint{"fchmod", 1},
                      KillPoint{"fchown", 1}, KillPoint{"write", 1}, KillPoint{"fsync", 1},
                      KillPoint{"fdatasync", 1}, KillPoint{"linkat", 1}, KillPoint{"linkat", 2},
                      KillPoint{"rename", 1}, KillPoint{"fsync", 2}),
    [](const auto& info) {
        return std::string(info.param.call) + std::to_string(info.param.occurrence);
    });

// What makes the save last: the data reaches the disk before the rename, and the directory
// after it, before the program says that it succeeded.
TEST(SaveOnDisk, SyncsTheDataBeforeTheRenameAndTheDirectoryBeforeItSaysSo) {
    ScratchDirectory scratch;
    probe("save " + quoted(scratch.path()) + " a");
    const fs::path trace =
        scratch.path().parent_path() / (scratch.path().filename().string() + ".trace");
    // LeakSanitizer cannot run under a tracer: a sanitizer build leaves its leak check out.
    const std::string command =
        std::string("ASAN_OPTIONS=detect_leaks=0 '" KAVRENA_STRACE "' -y -o ") + quoted(trace) +
        " -e trace=fsync,rename,write '" KAVRENA_SAVE_PROBE "' save " + quoted(scratch.path()) +
        " b >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::vector<std::string> calls;
    std::istringstream lines(readFile(trace));
    fs::remove(trace);
    const std::string directory = "<" + scratch.path().string() + ">)";
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("fsync(") && line.find(directory) != std::string::npos)
            calls.emplace_back("sync the directory");
        else if (line.starts_with("fsync("))
            calls.emplace_back("sync the data");
        else if (line.starts_with("rename("))
            calls.emplace_back("rename");
        else if (line.starts_with("write(1"))
            calls.emplace_back("say success");
    }
    EXPECT_THAT(calls, ElementsAre("sync the data", "rename", "sync the directory", "say success"));
}
#endif

TEST(TwoProgramsSavingAtOnce, FileIsAlwaysOneWholeDocument) {
    const TwoDocuments documents = referenceDocuments();
    ScratchDirectory scratch;
    const std::string directory = quoted(scratch.path());
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string failuresOfA;
        std::thread first([&] { failuresOfA = probe("repeat 10 " + directory + " a"); });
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
