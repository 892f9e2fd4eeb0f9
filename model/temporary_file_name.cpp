#include "temporary_file_name.h"

#include <charconv>

namespace kavrena {
namespace {

constexpr std::string_view kProgramPart = ".kavrena-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kRandomDigits = 16;

bool isLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

} // namespace

std::string temporaryFileName(std::string_view fileName, std::uint32_t process,
                              std::uint64_t random) {
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string name;
    name.append(".").append(fileName).append(kProgramPart).append(std::to_string(process));
    name.push_back('-');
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

std::optional<std::uint32_t> processOfTemporaryFile(std::string_view fileName,
                                                    std::string_view candidate) {
    std::string prefix(".");
    prefix.append(fileName).append(kProgramPart);
    if (!candidate.starts_with(prefix) || !candidate.ends_with(kSuffix))
        return std::nullopt;
    candidate.remove_prefix(prefix.size());
    candidate.remove_suffix(kSuffix.size());

    // The process, in decimal without a leading zero, then "-" and the random part.
    const std::size_t dash = candidate.find('-');
    if (dash == std::string_view::npos || candidate.size() - dash - 1 != kRandomDigits)
        return std::nullopt;
    const std::string_view process = candidate.substr(0, dash);
    const std::string_view random = candidate.substr(dash + 1);
    if (process.empty() || process.front() == '0')
        return std::nullopt;
    for (const char c : random) {
        if (!isLowerHex(c))
            return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(process.data(), process.data() + process.size(), value);
    if (error != std::errc() || end != process.data() + process.size())
        return std::nullopt;
    return value;
}

} // namespace kavrena
