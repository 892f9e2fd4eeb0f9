/*
 * Opens the folder once at construction; a failed open leaves descriptor -1.
 */
#include "opened_directory.h"

#include <fcntl.h>

#include <utility>

namespace kavrena {

OpenedDirectory::OpenedDirectory(std::string path)
    : path_(std::move(path))
    , descriptor_(::open(path_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

} // namespace kavrena
