// The names a save gives the temporary file it writes beside the settings file: names no person
// would type, carrying the program's name. A person's "….plist.backup" or "….plist.2024-05.tmp"
// never has one of these forms, so the clean-up after a killed save never takes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kavrena {

// "." + the file's name + ".kavrena-" + the process in decimal + "-" + 16 lower-case hex
// digits + ".tmp", for example ".WeeWindowListSetting.plist.kavrena-4711-00c0ffee12345678.tmp".
std::string temporaryFileName(std::string_view fileName, std::uint32_t process,
                              std::uint64_t random);

// A user's saves take one of a few names of their own first, so that the next save finds what a
// killed one left by looking at these names alone, however many other files the folder holds;
// the random form above only where other files hold them all. "." + the file's name +
// ".kavrena-u" + the user in decimal + "-" + the slot + ".tmp", for example
// ".WeeWindowListSetting.plist.kavrena-u1000-0.tmp". The user is the user's number on Linux, the
// last part of the user's SID on Windows.
inline constexpr unsigned kTemporarySlotsOfAUser = 4;
std::string temporaryFileNameOfUser(std::string_view fileName, std::uint32_t user, unsigned slot);

} // namespace kavrena
