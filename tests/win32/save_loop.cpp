// Saves two documents in turn, for ever, as the program saves: kavrena_save_loop DIRECTORY.
// The tests kill it at random moments. Document a is the default list's; b has every row
// unticked.
#include "model/generate_command.h"
#include "model/in_memory_toggle_list.h"
#include "win32/atomic_file_writer.h"
#include "win32/wide_text.h"

#include <windows.h>

#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2)
        return 2;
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
    for (std::size_t save = 0;; ++save)
        writer.writeWholeFile(target, documents[save % 2]);
}
