/*
 * Reads a file's extended attribute into a string through getxattr, and builds the raw bytes of an
 * access ACL as a four-byte version followed by five fixed-size entries.
 */
#include "extended_attributes.h"

#include <sys/xattr.h>

#include <cstdint>
#include <tuple>

namespace kavrena::testing {

// Any negative result from getxattr, including a missing attribute, leaves the string empty.
// Otherwise it is cut to the byte count returned.
std::string attribute(const std::filesystem::path& file, const char* name) {
    std::string value(4096, '\0');
    const ssize_t size = ::getxattr(file.c_str(), name, value.data(), value.size());
    value.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
    return value;
}

std::string aclGivingUser1000ReadWrite() {
    std::string acl;
    // Appends the lowest `bytes` bytes of value, least significant first: put(1000, 4) gives 0xE8
    // 0x03 0x00 0x00.
    const auto put = [&acl](std::uint32_t value, int bytes) {
        for (int byte = 0; byte < bytes; ++byte)
            acl.push_back(static_cast<char>((value >> (8 * byte)) & 0xFF));
    };
    put(2, 4); // version
    // Each entry takes eight bytes: tag, permissions, id. Entries that name no user carry ~0u as
    // their id.
    for (const auto& [tag, permissions, id] : {std::tuple{0x01u, 6u, ~0u},
                                               {0x02u, 6u, 1000u},
                                               {0x04u, 4u, ~0u},
                                               {0x10u, 6u, ~0u},
                                               {0x20u, 4u, ~0u}}) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    }
    return acl;
}

} // namespace kavrena::testing
