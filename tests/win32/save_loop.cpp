// Saves two documents in turn as the program saves: kavrena_save_loop DIRECTORY [SAVES]. For ever
// without a number, for the tests to kill it at random moments; with one, that many saves, and
// the exit status tells whether each succeeded. Document a is the default list's; b has every
// row unticked.
#include "model/generate_command.h"
#include "model/in_memory_toggle_list.h"
#include "win32/atomic_file_writer.h"
#include "win32/wide_text.h"

#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2 && argc != 3)
        return 2;
    const long saves = argc == 3 ? std::wcstol(argv[2], nullptr, 10) : -1;
    std::vector<std::vector<std::byte>> documents;
    for (const bool ticked : {true, false}) {
        kavrena::InMemoryToggleList rows;
        kavrena::fillDefaultRows(rows);
        for (int row = 0; row < rows.rowCount(); ++row)
            rows.setTicked(row, ticked);
        documents.push_back(kavrena::GenerateCommand::buildDocument(rows).toBytes());
    }
    const std::string target = kavrena::toUtf8(argv[1]) + "\\WeeWindowListSetting.plist";
    kavrena::AtomicFileWriter writer;
    int failures = 0;
    for (long save = 0; saves < 0 || save < saves; ++save)
        failures += writer.writeWholeFile(target, documents[save % 2]) ? 0 : 1;
    return failures == 0 ? 0 : 1;
}
