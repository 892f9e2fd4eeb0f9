// The window's places are pixels at 96 DPI. On a screen of another DPI the window scales them,
// and its font, itself (it tells Windows so in its manifest), so that its text is drawn sharp at
// every scaling rather than stretched as a picture.
#pragma once

#include "model/main_window_layout.h"

#include <windows.h>

namespace kavrena {

inline constexpr UINT kLayoutDpi = 96;

// The DPI of the screen the window is on; the system's DPI where Windows cannot say per window
// (before Windows 10).
UINT dpiOfWindow(HWND window);

// A length of the layout on a screen of this DPI, rounded as Windows rounds (MulDiv).
int scaledForDpi(int length, UINT dpi);
RECT scaledForDpi(const layout::Rect& place, UINT dpi);

} // namespace kavrena
