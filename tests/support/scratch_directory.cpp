/*
 * Makes, lists and removes one test's scratch directory, reads and writes whole files as raw bytes
 * and, off Windows, runs a function in a forked child. The constructor tries random names under a
 * parent folder and keeps the first one that create_directory newly made, so two tests never share
 * a directory. The destructor first adds all owner permissions to everything inside, so that
 * remove_all can enter and delete what a test left read-only.
 */
#include "scratch_directory.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <algorithm>
#include <random>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kavrena::testing {

ScratchDirectory::ScratchDirectory()
    : ScratchDirectory(std::filesystem::temp_directory_path()) {}

ScratchDirectory::ScratchDirectory(const std::filesystem::path& under) {
    std::random_device random;
    // A name that already exists makes create_directory return false and another name is tried; a
    // missing parent throws filesystem_error instead.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = under / ("kavrena-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a scratch directory");
}

ScratchDirectory::~ScratchDirectory() {
    // Errors from the walk and the removal go into this code rather than throwing from the
    // destructor.
    std::error_code ignored;
    // Whatever a test made read-only must not keep it from being removed.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDirectory::entriesOf(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // directory_iterator yields no fixed order; sorting lets tests compare with ElementsAre.
    std::ranges::sort(names);
    return names;
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Binary mode keeps line ends as they are; a file that cannot be opened reads as an empty
    // string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& file, const std::string& content) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
}

#ifndef _WIN32
int runInChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    // A failed fork, a failed wait and a child ended by a signal all give -1.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

#endif

} // namespace kavrena::testing
