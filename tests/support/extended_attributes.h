// A file's extended attributes as the tests set and read them, ACL entries among them.
#pragma once

#include <filesystem>
#include <string>

namespace kavrena::testing {

// The attribute's value; empty when the file has none of that name.
std::string attribute(const std::filesystem::path& file, const char* name);

// An access ACL as the kernel stores it: owner rw, user 1000 rw, group r, mask rw, others r.
std::string aclGivingUser1000ReadWrite();

} // namespace kavrena::testing
