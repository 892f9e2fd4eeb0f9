// The Linux program the end-to-end tests start: the one this build made, or the one
// KAVRENA_PROGRAM_UNDER_TEST names. The test command runs these tests again against the program
// built with AddressSanitizer and UndefinedBehaviorSanitizer, without building them twice.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace kavrena::testing {

inline std::filesystem::path linuxProgram() {
    const char* named = std::getenv("KAVRENA_PROGRAM_UNDER_TEST");
    return named != nullptr && *named != '\0' ? std::filesystem::path(named)
                                              : std::filesystem::path(KAVRENA_EXECUTABLE);
}

} // namespace kavrena::testing
