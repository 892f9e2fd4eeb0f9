// The names a save gives its own file: a person never types one, and the clean-up after a killed
// save looks only at the user's own.
#include "model/temporary_file_name.h"

#include <gtest/gtest.h>

namespace kavrena {
namespace {

constexpr std::string_view kFile = "WeeWindowListSetting.plist";

TEST(TemporaryFileName, CarriesTheFileTheProgramTheProcessAndSixteenHexDigits) {
    EXPECT_EQ(temporaryFileName(kFile, 4711, 0x00c0ffee12345678u),
              ".WeeWindowListSetting.plist.kavrena-4711-00c0ffee12345678.tmp");
    EXPECT_EQ(temporaryFileName(kFile, 4'294'967'295u, ~0ull),
              ".WeeWindowListSetting.plist.kavrena-4294967295-ffffffffffffffff.tmp");
}

// A user's own names are told apart by user and slot, and from the random form.
TEST(TemporaryFileNameOfUser, CarriesTheFileTheProgramTheUserAndTheSlot) {
    EXPECT_EQ(temporaryFileNameOfUser(kFile, 1000, 3),
              ".WeeWindowListSetting.plist.kavrena-u1000-3.tmp");
    EXPECT_EQ(temporaryFileNameOfUser(kFile, 0, 0), ".WeeWindowListSetting.plist.kavrena-u0-0.tmp");
    EXPECT_NE(temporaryFileNameOfUser(kFile, 1, 23), temporaryFileNameOfUser(kFile, 12, 3));
    EXPECT_NE(temporaryFileNameOfUser(kFile, 1, 0), temporaryFileName(kFile, 1, 0));
}

} // namespace
} // namespace kavrena
