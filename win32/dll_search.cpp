#include "dll_search.h"

#include <windows.h>

namespace kavrena {

// Windows 7 has the call only with its update KB2533623, so it is looked up rather than imported.
void loadDllsFromTheSystemFolderOnly() {
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    constexpr DWORD kSearchSystem32 = 0x00000800; // LOAD_LIBRARY_SEARCH_SYSTEM32
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    // Through void (*)(void), the function type that matches any other: GCC warns of a cast
    // between function types otherwise.
    const auto setDefaultDllDirectories = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (setDefaultDllDirectories != nullptr)
        setDefaultDllDirectories(kSearchSystem32);
}

} // namespace kavrena
