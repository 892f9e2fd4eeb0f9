// The list as the program starts with it, the document it gives, and a list read as a whole.
#pragma once

#include "model/generate_command.h"
#include "model/in_memory_toggle_list.h"

#include <string>
#include <vector>

namespace kavrena::testing {

inline InMemoryToggleList defaultRows() {
    InMemoryToggleList rows;
    fillDefaultRows(rows);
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
