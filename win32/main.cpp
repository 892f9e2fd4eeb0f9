// Shows the one window and runs the message loop until it is closed.
#include "atomic_file_writer.h"
#include "information_box.h"
#include "main_window.h"
#include "model/main_window_layout.h"

#include <commctrl.h>

#include <exception>
#include <optional>

namespace {

// A portable program runs from folders where other downloads land: DLLs are looked for in the
// system's folder alone, before anything loads one. Windows 7 has the call only with its update
// KB2533623, so it is looked up rather than imported.
void loadDllsFromTheSystemFolderOnly() {
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    constexpr DWORD kSearchSystem32 = 0x00000800; // LOAD_LIBRARY_SEARCH_SYSTEM32
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto setDefaultDllDirectories = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (setDefaultDllDirectories != nullptr)
        setDefaultDllDirectories(kSearchSystem32);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    loadDllsFromTheSystemFolderOnly();
    // The program reads no command line.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    kavrena::Win32InformationBox box;
    kavrena::AtomicFileWriter writer;
    std::optional<kavrena::MainWindow> window;
    try {
        window.emplace(box, writer, kavrena::runDirectoryOfThisProgram());
    } catch (const std::exception&) {
        box.show(kavrena::layout::kStartFailureMessage, kavrena::layout::kCaption);
        return 1;
    }
    window->showCentred();
    return kavrena::runMessageLoop(window->handle());
}
