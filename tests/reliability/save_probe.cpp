// One program that saves the settings file the way Kavrena does, for the reliability tests:
//   kavrena_save_probe save DIR a|b    one save of document a or b; prints "success" or
//                                      "failure", the message the user would have seen
//   kavrena_save_probe count DIR a|b   the same, and prints how many file-system calls it made
//   kavrena_save_probe fail N ERRNO DIR a|b   the same, with the N-th call failing
//   kavrena_save_probe repeat N DIR a|b       N saves; prints how many reported failure
//   kavrena_save_probe choppy DIR a|b  the same, each write interrupted or short in turn
//   kavrena_save_probe loop DIR        saves a and b in turn until it is killed
//   kavrena_save_probe as UID …         any of these as that user (and group), started by root
// "fail" prints "after-rename" too when the failed call came after the save's rename, and
// "durability" when it was one that takes the data to the disk.
#include "fault_injection.h"

#include "model/generate_command.h"
#include "model/in_memory_toggle_list.h"
#include "posix/atomic_file_writer.h"
#include "support/recording_services.h"

#include <grp.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

using namespace kavrena;

// Document a is the default list; b has every row unticked and the order reversed.
InMemoryToggleList rowsFor(char variant) {
    InMemoryToggleList rows;
    fillDefaultRows(rows);
    if (variant != 'b')
        return rows;
    for (int row = 0; row < rows.rowCount(); ++row) {
        rows.setTicked(row, false);
        rows.setText(row, kLabelColumn, ToggleCatalogue::entryAt(rows.rowCount() - row).label);
    }
    return rows;
}

bool saveOnce(const std::string& directory, char variant, int failAt, int error, int* calls) {
    const InMemoryToggleList rows = rowsFor(variant);
    AtomicFileWriter writer;
    kavrena::testing::CountingBox box;
    GenerateCommand command(rows, writer, box, {directory, '/'});
    if (calls != nullptr && kavrena_faults_arm != nullptr)
        kavrena_faults_arm(failAt, error);
    command.execute();
    if (calls != nullptr && kavrena_faults_disarm != nullptr)
        *calls = kavrena_faults_disarm();
    return box.shown == 1 && box.failures == 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: kavrena_save_probe save|count|choppy DIR a|b | fail N ERRNO DIR a|b | "
                 "repeat N DIR a|b | loop DIR\n");
    return 2;
}

// The whole text as a number; nothing for any other text, so that a mistyped argument is refused
// rather than read as 0.
std::optional<int> number(const char* text) {
    int value = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc() || stop != end || stop == text)
        return std::nullopt;
    return value;
}

// Drops root for the user numbered, as an ordinary user's program would run.
bool becomeUser(const char* user) {
    const std::optional<int> id = number(user);
    if (!id || *id < 0)
        return false;
    const auto uid = static_cast<uid_t>(*id);
    return ::setgroups(0, nullptr) == 0 && ::setgid(uid) == 0 && ::setuid(uid) == 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 3 && std::strcmp(argv[1], "as") == 0) {
        if (!becomeUser(argv[2]))
            return 3;
        argc -= 2;
        argv += 2;
    }
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "loop" && argc == 3) {
        for (char variant = 'a';; variant = variant == 'a' ? 'b' : 'a')
            saveOnce(argv[2], variant, 0, 0, nullptr);
    }
    if (mode == "repeat" && argc == 5) {
        const std::optional<int> saves = number(argv[2]);
        if (!saves)
            return usage();
        int failures = 0;
        for (int save = *saves; save > 0; --save)
            failures += saveOnce(argv[3], argv[4][0], 0, 0, nullptr) ? 0 : 1;
        std::printf("%d\n", failures);
        return 0;
    }
    int calls = -1;
    if (mode == "choppy" && argc == 4 && kavrena_faults_chop_writes != nullptr) {
        kavrena_faults_chop_writes(1);
        const bool succeeded = saveOnce(argv[2], argv[3][0], 0, 0, nullptr);
        kavrena_faults_chop_writes(0);
        std::printf("%s\n", succeeded ? "success" : "failure");
        return 0;
    }
    if ((mode == "save" || mode == "count") && argc == 4) {
        const bool succeeded = saveOnce(argv[2], argv[3][0], 0, 0, &calls);
        std::printf("%s", succeeded ? "success" : "failure");
        if (mode == "count")
            std::printf(" %d", calls);
        std::printf("\n");
        return 0;
    }
    if (mode == "fail" && argc == 6) {
        const std::optional<int> failingCall = number(argv[2]);
        const std::optional<int> error = number(argv[3]);
        if (!failingCall || !error)
            return usage();
        const bool succeeded = saveOnce(argv[4], argv[5][0], *failingCall, *error, &calls);
        const bool afterRename = kavrena_faults_struck_after_rename != nullptr &&
                                 kavrena_faults_struck_after_rename() != 0;
        const bool durability =
            kavrena_faults_struck_durability != nullptr && kavrena_faults_struck_durability() != 0;
        std::printf("%s %d%s%s\n", succeeded ? "success" : "failure", calls,
                    afterRename ? " after-rename" : "", durability ? " durability" : "");
        return 0;
    }
    return usage();
}
