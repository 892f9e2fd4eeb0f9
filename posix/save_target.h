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

// The earlier file at the name, opened once without reading it (O_PATH, never through a link,
// never blocking on a pipe): its owner, mode and attributes are all taken through this one
// descriptor, so they always belong to the file that was checked, whatever is put at the name
// meanwhile.
struct EarlierFile {
    FileDescriptor descriptor;
    struct stat status;
};

struct SaveTarget {
    FileDescriptor directory; // opened without reading it (O_PATH)
    std::string name;
    // What is at the name, never a link; nothing when the name is free.
    std::optional<EarlierFile> existing;
};

// The target of the name in the folder: the name itself when it is no link (or does not exist),
// else where the user's own links lead. Nothing when a link on the way belongs to another user,
// the links loop, or a folder on the way cannot be opened.
std::optional<SaveTarget> resolveSaveTarget(int directory, const std::string& name);

// Looks at the target's name once more, once the save holds the folder's lock: another save may
// have replaced the earlier file since. False when the name cannot be looked at, or holds a link
// by now.
bool lookAgainAtEarlierFile(SaveTarget& target);

} // namespace kavrena
