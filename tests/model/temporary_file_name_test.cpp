// The clean-up after a killed save removes only files whose name has this exact form: every
// other name beside the settings file, however close, must be refused.
#include "model/temporary_file_name.h"

#include <gtest/gtest.h>

namespace kavrena {
namespace {

constexpr std::string_view kFile = "WeeWindowListSetting.plist";

TEST(TemporaryFileName, CarriesTheFileTheProgramTheProcessAndSixteenHexDigits) {
    EXPECT_EQ(temporaryFileName(kFile, 4711, 0x00c0ffee12345678u),
              ".WeeWindowListSetting.plist.kavrena-4711-00c0ffee12345678.tmp");
    EXPECT_EQ(processOfTemporaryFile(kFile, temporaryFileName(kFile, 4'294'967'295u, ~0ull)),
              4'294'967'295u);
}

TEST(TemporaryFileName, NamesOfThatExactFormAreRecognisedWithTheirProcess) {
    EXPECT_EQ(
        processOfTemporaryFile(kFile, ".WeeWindowListSetting.plist.kavrena-1-0123456789abcdef.tmp"),
        1u);
}

// A user's own names are told apart by user and slot, and are never taken for the form above,
// which the clean-up on Windows reads back.
TEST(TemporaryFileNameOfUser, CarriesTheFileTheProgramTheUserAndTheSlot) {
    EXPECT_EQ(temporaryFileNameOfUser(kFile, 1000, 3),
              ".WeeWindowListSetting.plist.kavrena-u1000-3.tmp");
    EXPECT_EQ(temporaryFileNameOfUser(kFile, 0, 0), ".WeeWindowListSetting.plist.kavrena-u0-0.tmp");
    EXPECT_NE(temporaryFileNameOfUser(kFile, 1, 23), temporaryFileNameOfUser(kFile, 12, 3));
    EXPECT_EQ(processOfTemporaryFile(kFile, temporaryFileNameOfUser(kFile, 1000, 0)), std::nullopt);
}

// What people and other programs name their files beside the settings file, and near misses of
// the form itself.
TEST(TemporaryFileName, EveryOtherNameIsRefused) {
    for (const std::string_view name : {
             "WeeWindowListSetting.plist",
             "WeeWindowListSetting.plist.backup",
             "WeeWindowListSetting.plist.iphone",
             "WeeWindowListSetting.plist.Ab12Cd",
             "WeeWindowListSetting.plist.2024-05.tmp",
             "WeeWindowListSetting.plist.1-old copy.tmp",
             "WeeWindowListSetting.plist.7-before phone.tmp",
             "WeeWindowListSetting.plist.kavrena-1-0123456789abcdef.tmp",   // no leading dot
             ".WeeWindowListSetting.plist.kavrena-1-0123456789ABCDEF.tmp",  // upper case
             ".WeeWindowListSetting.plist.kavrena-1-0123456789abcde.tmp",   // 15 digits
             ".WeeWindowListSetting.plist.kavrena-1-0123456789abcdef0.tmp", // 17 digits
             ".WeeWindowListSetting.plist.kavrena-1-0123456789abcdeg.tmp",
             ".WeeWindowListSetting.plist.kavrena-01-0123456789abcdef.tmp",
             ".WeeWindowListSetting.plist.kavrena--0123456789abcdef.tmp",
             ".WeeWindowListSetting.plist.kavrena-x1-0123456789abcdef.tmp",
             ".WeeWindowListSetting.plist.kavrena-4294967296-0123456789abcdef.tmp",
             ".WeeWindowListSetting.plist.kavrena-1-0123456789abcdef.tmp.bak",
             ".WeeWindowListSetting.plist.kavrena-1-0123456789abcdef.TMP",
             ".Other.plist.kavrena-1-0123456789abcdef.tmp",
             ".WeeWindowListSetting.plistX.kavrena-1-0123456789abcdef.tmp",
             "",
         }) {
        EXPECT_EQ(processOfTemporaryFile(kFile, name), std::nullopt) << name;
    }
}

} // namespace
} // namespace kavrena
