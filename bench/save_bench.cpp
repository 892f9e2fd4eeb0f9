// One save as the generate button makes it: the document built from the rows, written through
// the real file writer (synced to disk and renamed into place) in a directory of the build
// tree, and the box asked for; in an empty folder, and in one that holds 100,000 other files
// and 100,000 names of the program's temporary form. windowsSaves: the Windows program's saves,
// with KAVRENA_WINDOWS_SAVER naming its saver and Wine's session in the environment, in an empty
// folder and among 20,000 names of its random form planted read-only and 20,000 of the user's
// own.
#include "model/generate_command.h"
#include "model/in_memory_toggle_list.h"
#include "model/temporary_file_name.h"
#include "posix/atomic_file_writer.h"
#include "support/recording_services.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace kavrena;
using kavrena::testing::CountingBox;

std::filesystem::path benchDirectory;

// Fills the folder with that many files of each kind, once.
void crowd(const std::filesystem::path& folder, int files) {
    std::filesystem::create_directories(folder);
    for (int file = 0; file < files; ++file) {
        const std::ofstream photo(folder / ("photo-" + std::to_string(file) + ".jpg"));
        const std::ofstream planted(folder / temporaryFileName("WeeWindowListSetting.plist",
                                                               static_cast<std::uint32_t>(file) + 1,
                                                               1));
    }
}

void generateAndSave(benchmark::State& state) {
    const auto files = static_cast<int>(state.range(0));
    const std::filesystem::path folder = benchDirectory / std::to_string(files);
    if (!std::filesystem::exists(folder))
        crowd(folder, files);
    InMemoryToggleList rows;
    fillDefaultRows(rows);
    AtomicFileWriter writer;
    CountingBox box;
    GenerateCommand command(rows, writer, box, {folder.string(), '/'});
    for (auto _ : state)
        command.execute();
    state.counters["boxes"] = static_cast<double>(box.shown);
}
BENCHMARK(generateAndSave)
    ->ArgName("files")
    ->Arg(0)
    ->Arg(100'000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) {
                            return *std::min_element(v.begin(), v.end());
                        })
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) {
                            return *std::max_element(v.begin(), v.end());
                        })
    ->ReportAggregatesOnly(true);

// What another user may plant beside the Windows program's file, and what its killed saves of
// the random form may leave, that many of each.
void crowdForWindows(const std::filesystem::path& folder, int files) {
    std::filesystem::create_directories(folder);
    for (int file = 0; file < files; ++file) {
        const auto process = static_cast<std::uint32_t>(file) + 1;
        const auto planted = folder / temporaryFileName("WeeWindowListSetting.plist", process, 1);
        { const std::ofstream create(planted); }
        std::filesystem::permissions(planted, std::filesystem::perms::owner_read);
        const std::ofstream own(folder /
                                temporaryFileName("WeeWindowListSetting.plist", process, 2));
    }
}

// Runs the program with its arguments, its output dropped; whether it exited with status 0.
bool runsToSuccess(std::vector<std::string> arguments) {
    std::vector<char*> argv(arguments.size() + 1, nullptr);
    std::ranges::transform(arguments, argv.begin(), [](std::string& each) { return each.data(); });
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&quiet, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const bool started = posix_spawnp(&child, argv[0], &quiet, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    return started && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Ten saves a run of the Windows saver under Wine: a run's time less Wine's start, over ten, is
// one save.
void windowsSaves(benchmark::State& state) {
    const char* saver = std::getenv("KAVRENA_WINDOWS_SAVER");
    if (saver == nullptr) {
        state.SkipWithError("KAVRENA_WINDOWS_SAVER names no Windows saver");
        return;
    }
    const auto files = static_cast<int>(state.range(0));
    const std::filesystem::path folder = benchDirectory / ("windows-" + std::to_string(files));
    if (!std::filesystem::exists(folder))
        crowdForWindows(folder, files);
    std::string windowsFolder = "Z:" + folder.string();
    std::ranges::replace(windowsFolder, '/', '\\');
    for (auto _ : state) {
        if (!runsToSuccess({"wine", saver, windowsFolder, "10"}))
            state.SkipWithError("a save failed");
    }
}

BENCHMARK(windowsSaves)
    ->ArgName("crowd")
    ->Arg(0)
    ->Arg(20'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    benchDirectory = std::filesystem::absolute(argv[0]).parent_path() / "save-bench";
    std::filesystem::create_directories(benchDirectory);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(benchDirectory);
    return 0;
}
