#include "save_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace kavrena {
namespace {

// As many links as the kernel follows for one path.
constexpr int kMostLinks = 40;

FileDescriptor openFolderAt(int directory, const char* name) {
    return FileDescriptor(::openat(directory, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// What the link says, when the saving user owns it.
std::optional<std::string> targetOfOwnLink(int directory, const std::string& name,
                                           const struct stat& link) {
    if (link.st_uid != ::geteuid())
        return std::nullopt;
    std::string target(static_cast<std::size_t>(link.st_size) + 1, '\0');
    const ssize_t length = ::readlinkat(directory, name.c_str(), target.data(), target.size());
    // A link that changed since it was looked at is not followed.
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
        return std::nullopt;
    target.resize(static_cast<std::size_t>(length));
    return target;
}

// The folder at the path from the folder given, one name at a time, through the user's own
// links only. O_NOFOLLOW makes a link put in a folder's place meanwhile fail the open.
FileDescriptor openFolder(int from, std::string_view path, int& linksLeft) {
    FileDescriptor current = openFolderAt(from, path.starts_with('/') ? "/" : ".");
    while (current.isOpen() && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string name(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty() || name == ".")
            continue;
        struct stat entry {};
        if (::fstatat(current.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
            return {};
        if (!S_ISLNK(entry.st_mode)) {
            current = openFolderAt(current.get(), name.c_str());
            continue;
        }
        const auto target = targetOfOwnLink(current.get(), name, entry);
        if (!target || --linksLeft < 0)
            return {};
        current = openFolder(current.get(), *target, linksLeft);
    }
    return current;
}

// What is at the name now, opened without following it; nothing when the name is free.
// False when it cannot be looked at.
bool openEntry(int directory, const std::string& name, std::optional<EarlierFile>& entry) {
    entry.reset();
    FileDescriptor atName(::openat(directory, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!atName.isOpen())
        return errno == ENOENT;
    struct stat status {};
    if (::fstat(atName.get(), &status) != 0)
        return false;
    entry = EarlierFile{std::move(atName), status};
    return true;
}

} // namespace

bool lookAgainAtEarlierFile(SaveTarget& target) {
    return openEntry(target.directory.get(), target.name, target.existing) &&
           !(target.existing && S_ISLNK(target.existing->status.st_mode));
}

std::optional<SaveTarget> resolveSaveTarget(int directory, const std::string& name) {
    SaveTarget target{openFolderAt(directory, "."), name, std::nullopt};
    int linksLeft = kMostLinks;
    while (target.directory.isOpen()) {
        if (!openEntry(target.directory.get(), target.name, target.existing))
            return std::nullopt;
        if (!target.existing || !S_ISLNK(target.existing->status.st_mode))
            return target;
        const auto link =
            targetOfOwnLink(target.directory.get(), target.name, target.existing->status);
        target.existing.reset();
        if (!link || --linksLeft < 0)
            return std::nullopt;
        const std::size_t slash = link->rfind('/');
        target.name = slash == std::string::npos ? *link : link->substr(slash + 1);
        // A link to a folder names no file to replace.
        if (target.name.empty() || target.name == "." || target.name == "..")
            return std::nullopt;
        if (slash != std::string::npos) {
            const std::string folder = slash == 0 ? "/" : link->substr(0, slash);
            target.directory = openFolder(target.directory.get(), folder, linksLeft);
        }
    }
    return std::nullopt;
}

} // namespace kavrena
