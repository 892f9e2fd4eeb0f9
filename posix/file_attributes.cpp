#include "file_attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <string>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace kavrena {
namespace {

void keepOwnerAndGroup(const struct stat& earlier, int newFile) {
    if (::fchown(newFile, earlier.st_uid, earlier.st_gid) == 0)
        return;
    [[maybe_unused]] const int groupKept =
        ::fchown(newFile, static_cast<uid_t>(-1), earlier.st_gid);
}

// The whole value of one attribute (which may be empty); nothing when it went away meanwhile.
std::optional<std::vector<char>> valueOf(const std::string& file, const char* attribute) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = ::getxattr(file.c_str(), attribute, nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::vector<char> value(static_cast<std::size_t>(size));
        const ssize_t read = ::getxattr(file.c_str(), attribute, value.data(), value.size());
        if (read >= 0) {
            value.resize(static_cast<std::size_t>(read));
            return value;
        }
    }
    return std::nullopt;
}

// ACL entries are the attribute system.posix_acl_access, so they come along with the others.
// The system reads no attribute through an O_PATH descriptor itself, but it does through the
// descriptor's entry in /proc, which leads to the very file the descriptor holds, never to what
// its name holds now.
void keepExtendedAttributes(int earlierFile, int newFile) {
    const std::string file = "/proc/self/fd/" + std::to_string(earlierFile);
    const ssize_t size = ::listxattr(file.c_str(), nullptr, 0);
    if (size <= 0)
        return;
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t listed = ::listxattr(file.c_str(), names.data(), names.size());
    if (listed <= 0)
        return;
    std::string_view rest(names.data(), static_cast<std::size_t>(listed));
    while (!rest.empty()) {
        const std::string attribute(rest.substr(0, rest.find('\0')));
        rest.remove_prefix(std::min(rest.size(), attribute.size() + 1));
        if (const auto value = valueOf(file, attribute.c_str()))
            ::fsetxattr(newFile, attribute.c_str(), value->data(), value->size(), 0);
    }
}

} // namespace

void keepAttributesOf(int earlierFile, const struct stat& earlier, int newFile) {
    keepOwnerAndGroup(earlier, newFile);
    // After the owner: a change of owner may clear mode bits.
    ::fchmod(newFile, earlier.st_mode & 0777);
    keepExtendedAttributes(earlierFile, newFile);
}

} // namespace kavrena
