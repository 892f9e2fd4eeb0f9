// What the model needs of the platform, and nothing more: a message box, a whole-file write and
// the directory the program runs from, taken once at start.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace kavrena {

// A modal box with the information icon and one OK button; returns when the user closed it.
class InformationBox {
public:
    virtual ~InformationBox() = default;
    virtual void show(std::string_view text, std::string_view caption) = 0;
};

// Replaces the file at the path with exactly these bytes. True only when the whole content is
// on disk in place of the earlier file; on false the earlier file is unchanged, unless only the
// sync that makes the replacement last failed, and nothing else beside it has changed.
class WholeFileWriter {
public:
    virtual ~WholeFileWriter() = default;
    virtual bool writeWholeFile(const std::string& path, std::span<const std::byte> bytes) = 0;
};

// The directory that holds the running program, as its platform spells it, and the separator
// that joins a file name to it. The path never ends in the separator ("C:" for a program in a
// drive's root).
struct RunDirectory {
    std::string path;
    char separator;
};

// Where the running program lives; each front-end gives it for its platform.
RunDirectory runDirectoryOfThisProgram();

} // namespace kavrena
