// A fresh directory for one test, removed with everything in it afterwards.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kavrena::testing {

class ScratchDirectory {
public:
    ScratchDirectory(); // in the system's folder for temporary files
    explicit ScratchDirectory(const std::filesystem::path& under);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The names of the directory's entries, sorted.
    std::vector<std::string> entries() const { return entriesOf(path_); }
    // The same of any directory.
    static std::vector<std::string> entriesOf(const std::filesystem::path& directory);

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& file);
// The text's bytes, as a file writer takes them.
inline std::span<const std::byte> asBytes(const std::string& text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}
void writeFile(const std::filesystem::path& file, const std::string& content);

#ifndef _WIN32
// Runs the body in a forked child and gives its exit status, or -1 when it did not exit.
int runInChild(const std::function<int()>& body);
#endif

} // namespace kavrena::testing
