// Loads a DLL by its bare name, as the common controls load theirs while a program runs:
//   kavrena_dll_search_probe NAME              as any program does
//   kavrena_dll_search_probe NAME restricted   after the program's own first call
// Exits 0 when the DLL was loaded from anywhere.
#include "win32/dll_search.h"

#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2)
        return 2;
    if (argc > 2 && std::wstring(argv[2]) == L"restricted")
        kavrena::loadDllsFromTheSystemFolderOnly();
    const HMODULE loaded = LoadLibraryW(argv[1]);
    if (loaded == nullptr)
        return 1;
    FreeLibrary(loaded);
    return 0;
}
