// Start-up of Kavrena against a bare window, both on one X server, runs alternating: the time
// from starting the program to its window being mapped, as the X server reports the map, and
// the program's peak resident memory. A program whose name ends in .exe runs under Wine, in the
// Wine environment the caller gives, and on the display KAVRENA_BENCH_DISPLAY names (that of
// the Wine session); other programs run on a private Xvfb.
//   kavrena_startup_bench KAVRENA BARE_WINDOW [OTHER...]
#include <xcb/xcb.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double milliseconds;
    long peakKib;
};

// The number the text begins with; nothing when it begins with none.
std::optional<int> leadingNumber(std::string_view text) {
    int value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || stop == text.data())
        return std::nullopt;
    return value;
}

// Starts Xvfb on a free display (tools/xvfb.sh); its number, or -1.
int startXvfb(pid_t& server) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    server = fork();
    if (server == 0) {
        dup2(pipeEnds[1], 1);
        execlp("bash", "bash", KAVRENA_XVFB_SCRIPT, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    char number[16] = {};
    const ssize_t got = read(pipeEnds[0], number, sizeof number - 1);
    close(pipeEnds[0]);
    return got > 0 ? leadingNumber(number).value_or(-1) : -1;
}

// Runs the program until the server maps a top-level window of it, then ends it.
Sample measure(xcb_connection_t* connection, const char* program, const std::string& display) {
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        if (std::string_view(program).ends_with(".exe"))
            execlp("wine", "wine", program, static_cast<char*>(nullptr));
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    double mapped = -1;
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const bool isMap = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        std::free(event);
        if (isMap) {
            mapped = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
    }
    // Let it draw what it shows, so that its memory is that of a shown window.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return {mapped, usage.ru_maxrss};
}

// The value a share of the samples is at or below: 0.5 the median, 0.25 the first quartile.
template <typename Value> Value quantile(std::vector<Value> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(
        std::lround(share * static_cast<double>(values.size() - 1)))];
}

// One field of every sample.
template <typename Value>
std::vector<Value> column(const std::vector<Sample>& samples, Value Sample::*field) {
    std::vector<Value> values;
    values.reserve(samples.size());
    for (const Sample& sample : samples)
        values.push_back(sample.*field);
    return values;
}

} // namespace

// The first program is measured against the second; any further ones are shown beside them.
int main(int argc, char* argv[]) {
    const char* runsSetting = std::getenv("KAVRENA_STARTUP_RUNS");
    const std::optional<int> runs =
        runsSetting != nullptr ? leadingNumber(runsSetting) : std::optional<int>(21);
    if (argc < 3 || !runs || *runs < 1) {
        std::fprintf(stderr,
                     "usage: kavrena_startup_bench PROGRAM BASELINE [OTHER...]\n"
                     "       (KAVRENA_STARTUP_RUNS sets the runs of each, 21 by default)\n");
        return 2;
    }
    char runtimeDirectory[] = "/tmp/kavrena-startup-XXXXXX"; // Qt warns on every start without one
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr && mkdtemp(runtimeDirectory) != nullptr)
        setenv("XDG_RUNTIME_DIR", runtimeDirectory, 1);
    pid_t server = -1;
    std::string display;
    if (const char* given = std::getenv("KAVRENA_BENCH_DISPLAY")) {
        display = given;
    } else {
        const int number = startXvfb(server);
        if (number < 0) {
            std::fprintf(stderr, "kavrena_startup_bench: Xvfb did not start\n");
            return 1;
        }
        char name[32];
        std::snprintf(name, sizeof name, ":%d", number);
        display = name;
    }
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const std::vector<const char*> programs(argv + 1, argv + argc);
    std::vector<std::vector<Sample>> samples(programs.size());
    for (const char* program : programs)
        measure(connection, program, display); // warms the file and font caches
    for (int run = 0; run < *runs; ++run) {
        for (std::size_t p = 0; p < programs.size(); ++p)
            samples[p].push_back(measure(connection, programs[p], display));
    }
    xcb_disconnect(connection);
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }

    // Wine's start-ups are bimodal on a busy machine, so a median moves with the share of slow
    // ones; the first quartile is that of the fast starts when most are fast.
    std::printf("%d alternating runs each; ratios to %s\n", *runs, programs[1]);
    std::printf("%-44s %11s %6s %11s %6s %10s %6s\n", "program", "median (ms)", "ratio",
                "1st quart.", "ratio", "peak (KiB)", "ratio");
    const std::vector<double> baseTimes = column(samples[1], &Sample::milliseconds);
    const double baseMedian = quantile(baseTimes, 0.5);
    const double baseQuartile = quantile(baseTimes, 0.25);
    const long basePeak = quantile(column(samples[1], &Sample::peakKib), 0.5);
    for (std::size_t p = 0; p < programs.size(); ++p) {
        const std::string path = programs[p];
        const std::vector<double> times = column(samples[p], &Sample::milliseconds);
        const double median = quantile(times, 0.5);
        const double quartile = quantile(times, 0.25);
        const long peak = quantile(column(samples[p], &Sample::peakKib), 0.5);
        std::printf("%-44s %11.1f %6.2f %11.1f %6.2f %10ld %6.2f\n",
                    path.substr(path.rfind('/') + 1).c_str(), median, median / baseMedian, quartile,
                    quartile / baseQuartile, peak,
                    static_cast<double>(peak) / static_cast<double>(basePeak));
    }
    return 0;
}
