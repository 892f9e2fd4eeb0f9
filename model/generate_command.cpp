/*
 * Turns the list's rows into a settings document, writes its bytes to a fixed file name in the run
 * directory, and shows a box saying whether that worked. The command keeps references to the rows,
 * writer and box, so these must outlive it. Each execute rebuilds the document from the rows as
 * they are then.
 */
#include "generate_command.h"

#include "toggle_catalogue.h"

#include <utility>

namespace kavrena {

RunDirectory runDirectoryFromExecutablePath(std::string_view executablePath, char separator) {
    const std::size_t last = executablePath.rfind(separator);
    // With no separator at all, the executable was named bare, so the current directory stands in.
    if (last == std::string_view::npos)
        return {".", separator};
    return {std::string(executablePath.substr(0, last)), separator};
}

GenerateCommand::GenerateCommand(const ToggleList& rows, WholeFileWriter& writer,
                                 InformationBox& box, RunDirectory runDirectory)
    : rows_(rows)
    , writer_(writer)
    , box_(box)
    , runDirectory_(std::move(runDirectory)) {}

PanelSettingsDocument GenerateCommand::buildDocument(const ToggleList& rows) {
    PanelSettingsDocument document;
    const int count = rows.rowCount();
    for (int row = 0; row < count; ++row) {
        const bool ticked = rows.isTicked(row);
        const auto entry = ToggleCatalogue::findByLabel(rows.text(row, kLabelColumn));
        // A row whose text matches no catalogue label is skipped, so the document can hold fewer
        // entries than there are rows.
        if (!entry)
            continue;
        const bool visible = ticked || entry->key == kAlwaysVisibleKey;
        document.appendEntry(entry->key, visible ? 1 : 0);
    }
    return document;
}

std::string GenerateCommand::outputPath(const RunDirectory& runDirectory) {
    std::string path;
    // Reserved to the exact length: directory, one separator, then the file name.
    path.reserve(runDirectory.path.size() + 1 + kSettingsFileName.size());
    path.append(runDirectory.path).push_back(runDirectory.separator);
    path.append(kSettingsFileName);
    return path;
}

void GenerateCommand::execute() {
    const std::vector<std::byte> bytes = buildDocument(rows_).toBytes();
    const bool written = writer_.writeWholeFile(outputPath(runDirectory_), bytes);
    // The box is shown after every save, whether the write failed or not.
    box_.show(written ? kSuccessMessage : kFailureMessage, kCaption);
}

} // namespace kavrena
