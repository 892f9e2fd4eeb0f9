// The guides tell users which panels there are and under which key the file writes each: both
// tables hold the catalogue, row for row, so a panel added to the catalogue fails here until the
// guides name it too.
#include "model/toggle_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kavrena {
namespace {

// "N label key" for each row of the guide's panel table: "| N | label | … | `key` |".
std::vector<std::string> panelRowsOf(const char* guide) {
    std::ifstream file(std::string(KAVRENA_SOURCE_DIR) + "/" + guide);
    const std::regex row(R"(^\| ([0-9]+) \| ([^|]+?) \|.*\| `([a-z0-9]+)` \|$)");
    std::vector<std::string> rows;
    for (std::string line; std::getline(file, line);) {
        std::smatch panel;
        if (std::regex_match(line, panel, row))
            rows.push_back(panel[1].str() + " " + panel[2].str() + " " + panel[3].str());
    }
    return rows;
}

TEST(GuidePanelTables, HoldTheCatalogueRowForRow) {
    std::vector<std::string> catalogue;
    for (int position = 1; position <= ToggleCatalogue::entryCount(); ++position) {
        const ToggleEntry& entry = ToggleCatalogue::entryAt(position);
        std::ostringstream row;
        row << entry.position << " " << entry.label << " " << entry.key.word();
        catalogue.push_back(row.str());
    }
    for (const char* guide : {"README.md", "README.zh-CN.md"})
        EXPECT_EQ(panelRowsOf(guide), catalogue) << guide;
}

} // namespace
} // namespace kavrena
