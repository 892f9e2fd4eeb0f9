// Where a save really writes: the folder and the name of the file it replaces, once the links
// at the file's name are followed. Only the saving user's own links are followed, wherever they
// are: a link that belongs to someone else is never written through, in a shared folder like
// /tmp or anywhere else.
#pragma once

#include "file_descriptor.h"

#include <sys/stat.h>

#include <optional>
#include <string>

namespace kavrena {

struct SaveTarget {
    FileDescriptor directory; // opened without reading it (O_PATH)
    std::string name;
    // What is at the name, never a link; nothing when the name is free.
    std::optional<struct stat> existing;
};

// The target of the name in the folder: the name itself when it is no link (or does not exist),
// else where the user's own links lead. Nothing when a link on the way belongs to another user,
// the links loop, or a folder on the way cannot be opened.
std::optional<SaveTarget> resolveSaveTarget(int directory, const std::string& name);

} // namespace kavrena
