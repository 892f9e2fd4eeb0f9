// A folder opened once and reached through its descriptor from then on: the program's own folder
// is opened at start, so that every save lands in it even after it has been renamed, and never
// in another folder that took its old name.
#pragma once

#include "file_descriptor.h"

#include <string>

namespace kavrena {

class OpenedDirectory {
public:
    // Opens the folder at the path without reading it (O_PATH): any folder the program can
    // reach, whatever its mode or the bytes of its name.
    explicit OpenedDirectory(std::string path);

    const std::string& path() const { return path_; }
    // -1 when the folder could not be opened.
    int descriptor() const { return descriptor_.get(); }

private:
    std::string path_;
    FileDescriptor descriptor_;
};

} // namespace kavrena
