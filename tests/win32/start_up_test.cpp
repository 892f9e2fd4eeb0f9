// What kavrena.exe does before its window shows: the DLLs it loads, against a plain window with
// the same controls, texts, icon and manifest; and the stack guard it seeds.
#include "support/wine_programs.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <iterator>
#include <set>
#include <string>

namespace {

using kavrena::testing::onDriveZ;

std::wstring lowerCase(std::wstring text) {
    std::ranges::transform(text, text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

bool hasVisibleWindow(DWORD processId) {
    struct Search {
        DWORD processId;
        bool found;
    } search{processId, false};
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto* search = reinterpret_cast<Search*>(parameter);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            search->found = owner == search->processId && IsWindowVisible(window);
            return !search->found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring fileNameOf(HANDLE file) {
    std::wstring path(MAX_PATH, L'\0');
    const DWORD length =
        GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), 0);
    path.resize(length < path.size() ? length : 0);
    return lowerCase(path.substr(path.find_last_of(L'\\') + 1));
}

// Every DLL a program loads until its window is shown and for a second after, those it unloads
// again included: started under this process as its debugger, which hears of each load. The
// program is ended after. The second after the window shows makes the count the same however
// fast the machine is: Wine loads some DLLs once a window is mapped (ole32, for drag and drop),
// which a busy machine lets it do before the window is seen as shown and a quiet one after.
std::set<std::wstring> dllsLoadedToShowTheWindow(const std::string& program) {
    std::wstring commandLine = onDriveZ(program);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                        DEBUG_ONLY_THIS_PROCESS | DETACHED_PROCESS, nullptr, nullptr, &startup,
                        &process))
        return {};
    std::set<std::wstring> dlls;
    ULONGLONG deadline = GetTickCount64() + 30'000;
    bool shown = false;
    while (GetTickCount64() < deadline) {
        if (!shown && hasVisibleWindow(process.dwProcessId)) {
            shown = true;
            deadline = GetTickCount64() + 1'000;
        }
        DEBUG_EVENT event{};
        if (!WaitForDebugEvent(&event, 100))
            continue;
        if (event.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT && event.u.LoadDll.hFile != nullptr) {
            dlls.insert(fileNameOf(event.u.LoadDll.hFile));
            CloseHandle(event.u.LoadDll.hFile);
        }
        if (event.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT)
            CloseHandle(event.u.CreateProcessInfo.hFile);
        const bool exited = event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT;
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
        if (exited)
            break;
    }
    TerminateProcess(process.hProcess, 0);
    DebugActiveProcessStop(process.dwProcessId);
    WaitForSingleObject(process.hProcess, 10'000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return dlls;
}

// mingw's own stack protector would load advapi32's cryptographic providers (bcrypt, crypt32,
// rsaenh) before the window's first line; the program seeds its guard without them.
TEST(KavrenaExe, LoadsNoDllBeyondThoseOfAPlainWindowWithTheSameControls) {
    const std::set<std::wstring> floor = dllsLoadedToShowTheWindow(KAVRENA_FLOOR_WINDOW);
    ASSERT_TRUE(floor.contains(L"comctl32.dll")) << "the floor's window did not come up";
    const std::set<std::wstring> program = dllsLoadedToShowTheWindow(KAVRENA_PROGRAM);
    ASSERT_TRUE(program.contains(L"comctl32.dll")) << "kavrena.exe's window did not come up";
    std::set<std::wstring> beyondTheFloor;
    std::ranges::set_difference(program, floor,
                                std::inserter(beyondTheFloor, beyondTheFloor.begin()));
    EXPECT_EQ(beyondTheFloor, std::set<std::wstring>{}) << "kavrena.exe loads these DLLs more";
}

} // namespace

extern "C" {
extern std::uintptr_t __stack_chk_guard; // NOLINT(bugprone-reserved-identifier)
[[noreturn]] void __stack_chk_fail();    // NOLINT(bugprone-reserved-identifier)
}

namespace {

TEST(StackGuard, IsSeededBeforeAnyOfTheProgramRunsWithAZeroLowByte) {
    EXPECT_NE(__stack_chk_guard, 0u);
    EXPECT_EQ(__stack_chk_guard & 0xFF, 0u);
}

// As Windows' own programs end on a corrupted stack: at once, with the status that says so.
TEST(StackGuardDeathTest, ACorruptedStackEndsTheProcessAsAStackOverrun) {
    EXPECT_EXIT(__stack_chk_fail(), ::testing::ExitedWithCode(static_cast<int>(0xC0000409)), "");
}

} // namespace
