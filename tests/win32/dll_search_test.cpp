// DLL planting: a DLL named like one Windows ships, put beside the program by a download. A
// plain program loads it from there, which shows that this Windows (Wine too) can show the
// problem; after the program's own first call the system's copy is loaded instead.
#include "support/scratch_directory.h"
#include "support/wine_programs.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kavrena::testing {
namespace {

namespace fs = std::filesystem;

// The desktop window manager's DLL, which the common controls load while a program runs; Wine
// loads a copy from the program's folder in its place, as Windows does. (A planted version.dll
// was not loaded even by the plain program under Wine 8, so it shows nothing here.)
constexpr const wchar_t* kPlantedName = L"dwmapi.dll";

TEST(DllPlantedBesideTheProgram, IsLoadedByAPlainProgramButNotAfterTheProgramsFirstCall) {
    ScratchDirectory scratch;
    const fs::path probe = scratch.path() / "probe.exe";
    fs::copy_file(onDriveZ(KAVRENA_DLL_SEARCH_PROBE), probe);
    const fs::path planted = scratch.path() / kPlantedName;
    fs::copy_file(onDriveZ(KAVRENA_PLANTED_DLL), planted);
    const fs::path mark = planted.wstring() + L".loaded";

    const std::wstring command = L"\"" + probe.wstring() + L"\" " + kPlantedName;
    ASSERT_EQ(runProgram(command), 0);
    ASSERT_TRUE(fs::exists(mark)) << "this Windows loads no DLL from the program's folder";
    fs::remove(mark);

    EXPECT_EQ(runProgram(command + L" restricted"), 0) << "the system's own copy was not found";
    EXPECT_FALSE(fs::exists(mark)) << "the planted DLL was loaded";
}

} // namespace
} // namespace kavrena::testing
