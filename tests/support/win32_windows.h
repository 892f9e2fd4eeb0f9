// Reading the Windows program's windows from inside the test process.
#pragma once

#include "win32/child_window.h"

#include <windows.h>

#include <string>

namespace kavrena::testing {

inline LOGFONTW fontOf(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    return font;
}

// Handles what is queued, as the message loop would; a WM_QUIT left by a window an earlier test
// closed is dropped, so that it does not end the next box at once.
inline void processPendingMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The message box of this process with that caption, once it is shown; null after ten seconds.
inline HWND waitForMessageBox(const std::wstring& caption) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const HWND box = FindWindowW(L"#32770", caption.c_str()); // MessageBoxW's dialog class
        if (box != nullptr && IsWindowVisible(box))
            return box;
        Sleep(10);
    }
    return nullptr;
}

} // namespace kavrena::testing
