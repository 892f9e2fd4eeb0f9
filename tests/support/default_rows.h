// The list as the program starts with it, the document it gives, and a list read as a whole.
#pragma once

#include "model/generate_command.h"
#include "model/in_memory_toggle_list.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace kavrena::testing {

// The list as the catalogue fills it: a row for each panel.
inline constexpr int kRowCount = ToggleCatalogue::entryCount();
inline constexpr int kBottomRow = kRowCount - 1;

inline InMemoryToggleList defaultRows() {
    InMemoryToggleList rows;
    fillDefaultRows(rows);
    return rows;
}

// The catalogue's positions (1 is the first panel) in the catalogue's order.
inline std::vector<int> cataloguePositions() {
    std::vector<int> positions(kRowCount);
    for (int row = 0; row < kRowCount; ++row)
        positions[static_cast<std::size_t>(row)] = row + 1;
    return positions;
}

// The panels of those catalogue positions, top row first, ticked but for the rows named.
inline InMemoryToggleList rowsOf(const std::vector<int>& positions,
                                 std::initializer_list<int> untickedRows = {}) {
    InMemoryToggleList rows;
    for (const int position : positions) {
        const int row = rows.appendRow();
        rows.setText(row, kLabelColumn, ToggleCatalogue::entryAt(position).label);
        rows.setTicked(row, true);
    }
    for (const int row : untickedRows)
        rows.setTicked(row, false);
    return rows;
}

inline std::string documentOf(const ToggleList& rows) {
    return GenerateCommand::buildDocument(rows).toText();
}

inline std::string defaultDocument() {
    return documentOf(defaultRows());
}

// The column-0 texts, top row first.
inline std::vector<std::string> labels(const ToggleList& rows) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(rows.rowCount()));
    for (int row = 0; row < rows.rowCount(); ++row)
        texts.push_back(rows.text(row));
    return texts;
}

inline std::vector<bool> ticks(const ToggleList& rows) {
    std::vector<bool> states;
    states.reserve(static_cast<std::size_t>(rows.rowCount()));
    for (int row = 0; row < rows.rowCount(); ++row)
        states.push_back(rows.isTicked(row));
    return states;
}

} // namespace kavrena::testing
