// One save as the generate button makes it: the document built from the rows, written through
// the real file writer (synced to disk and renamed into place) in a directory of the build
// tree, and the box asked for; in an empty folder, and in one that holds 100,000 other files
// and 100,000 names of the program's temporary form.
#include "model/generate_command.h"
#include "model/in_memory_toggle_list.h"
#include "model/temporary_file_name.h"
#include "qt/save_file_writer.h"
#include "support/recording_services.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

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
    SaveFileWriter writer;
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
