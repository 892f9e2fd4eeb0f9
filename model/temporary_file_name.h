// The name a save gives the temporary file it writes beside the settings file, and the test
// that tells such a file from every other one: a name no person would type, carrying the
// program's name, the saving process and a random part. A person's "….plist.backup" or
// "….plist.2024-05.tmp" never has this form, so the clean-up after a killed save never takes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavrena {

// "." + the file's name + ".kavrena-" + the process in decimal + "-" + 16 lower-case hex
// digits + ".tmp", for example ".WeeWindowListSetting.plist.kavrena-4711-00c0ffee12345678.tmp".
std::string temporaryFileName(std::string_view fileName, std::uint32_t process,
                              std::uint64_t random);

// The process that made the temporary file of that name, or nothing when the name is not
// exactly of the form above for this file.
std::optional<std::uint32_t> processOfTemporaryFile(std::string_view fileName,
                                                    std::string_view candidate);

// Where the system tells who owns a file, a user's saves take one of a few names of their own
// first, so that the next save finds what a killed one left by looking at these names alone,
// however many other files the folder holds: "." + the file's name + ".kavrena-u" + the user in
// decimal + "-" + the slot + ".tmp", for example ".WeeWindowListSetting.plist.kavrena-u1000-0.tmp".
inline constexpr unsigned kTemporarySlotsOfAUser = 4;
std::string temporaryFileNameOfUser(std::string_view fileName, std::uint32_t user, unsigned slot);

} // namespace kavrena
