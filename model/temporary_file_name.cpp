/*
 * Builds both temporary-name forms by appending pieces in order; the random form always spells its
 * 64-bit value as 16 hex digits.
 */
#include "temporary_file_name.h"

namespace kavrena {
namespace {

constexpr std::string_view kProgramPart = ".kavrena-";
constexpr std::string_view kSuffix = ".tmp";

} // namespace

std::string temporaryFileName(std::string_view fileName, std::uint32_t process,
                              std::uint64_t random) {
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string name;
    name.append(".").append(fileName).append(kProgramPart).append(std::to_string(process));
    name.push_back('-');
    // Shifts 60 down to 0 take one nibble each, most significant first, so leading zeros stay:
    // 0xabc gives thirteen zeros, then abc.
    for (int shift = 60; shift >= 0; shift -= 4)
        name.push_back(kHex[(random >> shift) & 0xF]);
    name.append(kSuffix);
    return name;
}

std::string temporaryFileNameOfUser(std::string_view fileName, std::uint32_t user, unsigned slot) {
    std::string name(".");
    name.append(fileName).append(kProgramPart).append("u").append(std::to_string(user));
    name.append("-").append(std::to_string(slot)).append(kSuffix);
    return name;
}

} // namespace kavrena
