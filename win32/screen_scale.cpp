/*
 * Converts layout pixels at kLayoutDpi into pixels at a screen's DPI. That DPI is found per window
 * where user32 exports GetDpiForWindow, and from the screen's device context otherwise.
 */
#include "screen_scale.h"

namespace kavrena {

UINT dpiOfWindow(HWND window) {
    // GetDpiForWindow exists from Windows 10 1607 on; the program still starts on Windows 7.
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow =
        reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void (*)()>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow != nullptr) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi != 0)
            return dpi;
    }
    const HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    // A DPI of 0 from either source falls back to kLayoutDpi, so scaling then leaves lengths
    // unchanged.
    return dpi > 0 ? static_cast<UINT>(dpi) : kLayoutDpi;
}

int scaledForDpi(int length, UINT dpi) {
    return MulDiv(length, static_cast<int>(dpi), static_cast<int>(kLayoutDpi));
}

// Width and height are scaled on their own and added to the scaled corner, so controls of equal
// layout width stay equally wide: at 120 DPI, a width of 13 becomes 16.
RECT scaledForDpi(const layout::Rect& place, UINT dpi) {
    const int left = scaledForDpi(place.left, dpi);
    const int top = scaledForDpi(place.top, dpi);
    return {left, top, left + scaledForDpi(place.width, dpi),
            top + scaledForDpi(place.height, dpi)};
}

} // namespace kavrena
