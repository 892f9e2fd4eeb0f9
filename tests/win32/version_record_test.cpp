// The built kavrena.exe read back through the Windows API: its version record, its icon and its
// manifest.
#include "model/main_window_layout.h"
#include "support/scratch_directory.h"
#include "support/wine_programs.h"
#include "win32/wide_text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using kavrena::toWide;
using kavrena::testing::onDriveZ;
using kavrena::testing::readFile;
namespace layout = kavrena::layout;

std::wstring programPath() {
    return onDriveZ(KAVRENA_PROGRAM);
}

// Packs two 16-bit version parts into one DWORD the way VS_FIXEDFILEINFO stores them, high part in
// the upper word: versionWord(1, 2) gives 0x00010002.
constexpr DWORD versionWord(int high, int low) {
    return static_cast<DWORD>(high) << 16 | static_cast<DWORD>(low);
}

// Reads one string from the single language and code-page block named in the query. A missing name
// or an empty value gives an empty string.
std::wstring stringValue(const std::vector<BYTE>& record, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring query = std::wstring(L"\\StringFileInfo\\080404b0\\") + name;
    if (!VerQueryValueW(record.data(), query.c_str(), &value, &length) || length == 0)
        return {};
    // The length counts the terminating null, so one character is dropped.
    return {static_cast<const wchar_t*>(value), length - 1};
}

TEST(KavrenaExe, CarriesTheProjectVersionAndTheProductTexts) {
    const std::wstring program = programPath();
    // A size of zero means the file has no version record the API can read.
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> record(size);
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, record.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The query "\\" returns the fixed-size root block that holds the numeric versions.
    ASSERT_TRUE(VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // The file and product versions must both equal the four project version parts.
    const DWORD high = versionWord(KAVRENA_VERSION_MAJOR, KAVRENA_VERSION_MINOR);
    const DWORD low = versionWord(KAVRENA_VERSION_PATCH, KAVRENA_VERSION_TWEAK);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(stringValue(record, L"ProductName"), L"Kavrena");
    // The file description is the window's caption.
    EXPECT_EQ(stringValue(record, L"FileDescription"), toWide(layout::kCaption));
    EXPECT_EQ(stringValue(record, L"FileVersion"), toWide(KAVRENA_VERSION));
    EXPECT_EQ(stringValue(record, L"ProductVersion"), toWide(KAVRENA_VERSION));
}

// The largest image of the .ico stands in one of the program's icon resources whole.
TEST(KavrenaExe, CarriesTheWholeProgramIcon) {
    const std::string icon = readFile(std::filesystem::path(onDriveZ(KAVRENA_ICON)));
    // The icon file must be longer than 4096 bytes so the tail taken below starts inside it.
    ASSERT_GT(icon.size(), 4096u);
    const std::string tail = icon.substr(icon.size() - 4096);

    // LOAD_LIBRARY_AS_DATAFILE maps the program for its resources without running any of its code.
    const HMODULE module = LoadLibraryExW(programPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    // The lambda has no captures, so it can convert to the callback pointer. The tail and the
    // result reach it through the context argument instead.
    struct Search {
        const std::string& tail;
        bool found = false;
    } search{tail};
    EnumResourceNamesW(
        module, MAKEINTRESOURCEW(3), // RT_ICON
        [](HMODULE from, LPCWSTR type, LPWSTR name, LONG_PTR context) -> BOOL {
            auto& wanted = *reinterpret_cast<Search*>(context);
            const HRSRC resource = FindResourceW(from, name, type);
            const auto* data = static_cast<const char*>(LockResource(LoadResource(from, resource)));
            const std::string image(data, SizeofResource(from, resource));
            // Once any icon resource ends with the tail, found stays true. Returning TRUE lets the
            // enumeration go on through every icon.
            wanted.found = wanted.found || image.ends_with(wanted.tail);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&search));
    FreeLibrary(module);
    EXPECT_TRUE(search.found);
}

TEST(KavrenaExe, CarriesItsIconAndTheCommonControlsManifest) {
    const HMODULE module = LoadLibraryExW(programPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    // Resource ID 1 is looked up for both the group icon and the manifest.
    EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)),
              nullptr); // RT_GROUP_ICON
    const HRSRC manifest =
        FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)); // RT_MANIFEST
    ASSERT_NE(manifest, nullptr);
    // The resource data carries no terminating null, so its length comes from SizeofResource.
    const auto* text = static_cast<const char*>(LockResource(LoadResource(module, manifest)));
    const std::string content(text, SizeofResource(module, manifest));
    EXPECT_NE(content.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    FreeLibrary(module);
}

} // namespace
