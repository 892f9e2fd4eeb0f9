// Beside the Windows program's start-up floor: a plain Win32 window of Kavrena's size and frame
// that shows one Chinese label in the system's message font, and nothing else: what a window
// costs before its controls.
#include "model/main_window_layout.h"

#include <windows.h>

#include <string>

namespace {

namespace layout = kavrena::layout;

// Sizes the buffer to the UTF-8 byte count, which is always enough, then shrinks it to the units
// written. A three-byte Chinese character gives one unit. On failure the call returns 0, which
// leaves an empty string.
std::wstring wide(std::string_view utf8) {
    std::wstring text(utf8.size(), L'\0');
    text.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                            static_cast<int>(text.size()))));
    return text;
}

// Each child is visible at once and placed in its parent's client coordinates, taken straight from
// the layout table.
HWND child(HWND parent, const wchar_t* windowClass, const std::wstring& text, DWORD style,
           const layout::Rect& place) {
    return CreateWindowExW(0, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, place.left,
                           place.top, place.width, place.height, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Closing the window destroys it; without the quit message, the loop below would go on waiting
    // after the window is gone.
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"BareWindow";
    RegisterClassExW(&windowClass);
    const HWND window =
        CreateWindowExW(0, L"BareWindow", L"Bare", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                        CW_USEDEFAULT, CW_USEDEFAULT, layout::kOuterWidth, layout::kOuterHeight,
                        nullptr, nullptr, instance, nullptr);
    // The credits up to the first CR. With no CR, find gives npos and substr keeps the whole text.
    const std::string_view firstLine = layout::kCredits.substr(0, layout::kCredits.find('\r'));
    const HWND label = child(window, L"STATIC", wide(firstLine), SS_CENTER, layout::标签1.place);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // Without WM_SETFONT, a static control draws in the system font rather than the message font
    // the Windows program uses.
    SendMessageW(label, WM_SETFONT,
                 reinterpret_cast<WPARAM>(CreateFontIndirectW(&metrics.lfMessageFont)), FALSE);
    ShowWindow(window, SW_SHOW);
    MSG message{};
    // GetMessageW gives 0 on WM_QUIT and -1 on error, and testing for more than 0 ends the loop on
    // both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
