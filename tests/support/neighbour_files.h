// What a person or another program may keep beside the settings file: a save must leave every
// one of them where it is, as it is. Among them the names an over-eager clean-up would take for
// a killed save's leftover, and names of the program's own temporary form that are no leftover
// of this user's: another user's file, a folder, a link.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kavrena::testing {

// Makes the neighbours in the folder: files whose content is their own name, the other user's
// file (when root may give one away), the folder and the link with the file it points to.
void makeNeighbours(const std::filesystem::path& folder);

// The names makeNeighbours made, sorted.
std::vector<std::string> neighbourNames();

// Each neighbour still there, of its kind, owner and content: a failed expectation otherwise.
void expectNeighboursIntact(const std::filesystem::path& folder);

} // namespace kavrena::testing
