#include "information_box.h"

#include "box_placement.h"
#include "child_window.h"
#include "interface_font.h"
#include "screen_scale.h"
#include "wide_text.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace kavrena {
namespace {

// The control of a message box that shows its text.
constexpr int kBoxTextId = 0xFFFF;

thread_local HFONT boxTextFont = nullptr;
// The program's window while its box is open: the box opens on that window's monitor.
thread_local HWND programWindow = nullptr;

// What the box's text needs in its new font: each line whole where the screen allows, broken at
// words beyond that, as the text control breaks it.
SIZE neededForText(HWND text, int widestAllowed) {
    const std::wstring shown = windowText(text);
    const HDC context = GetDC(text);
    const HGDIOBJ previous = SelectObject(context, boxTextFont);
    constexpr UINT kAsTheControlDrawsIt = DT_NOPREFIX | DT_EXPANDTABS;
    RECT lines{};
    DrawTextW(context, shown.c_str(), static_cast<int>(shown.size()), &lines,
              DT_CALCRECT | kAsTheControlDrawsIt);
    RECT needed{0, 0, std::min<LONG>(lines.right, widestAllowed), 0};
    DrawTextW(context, shown.c_str(), static_cast<int>(shown.size()), &needed,
              DT_CALCRECT | DT_WORDBREAK | kAsTheControlDrawsIt);
    SelectObject(context, previous);
    ReleaseDC(text, context);
    return {needed.right, needed.bottom};
}

void moveBy(HWND control, int dx, int dy) {
    const RECT place = placeInParent(control);
    SetWindowPos(control, nullptr, place.left + dx, place.top + dy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The box was laid out for the message font, in which the Chinese text is narrower and lower:
// the text control grows to what the text needs, the box with it (staying where it is centred),
// and the OK button keeps its place against the box's bottom and its right edge or centre.
void fitTheBoxToItsText(HWND box, HWND text) {
    RECT textRoom{};
    GetClientRect(text, &textRoom);
    RECT boxOuter{};
    GetWindowRect(box, &boxOuter);
    const int boxWidth = boxOuter.right - boxOuter.left;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int widestAllowed =
        std::max<int>(textRoom.right, screenWidth * 5 / 8 - (boxWidth - textRoom.right));
    const SIZE needed = neededForText(text, widestAllowed);
    const int dx = std::max<int>(0, needed.cx - textRoom.right);
    const int dy = std::max<int>(0, needed.cy - textRoom.bottom);
    if (dx == 0 && dy == 0)
        return;
    SetWindowPos(text, nullptr, 0, 0, textRoom.right + dx, textRoom.bottom + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(box, &client);
    const HWND button = GetDlgItem(box, IDOK);
    if (button != nullptr) {
        // Centred, within the system's own few pixels (Wine's margins differ by 6 at 96 DPI),
        // or against the right edge: whichever the margins are nearer to.
        const RECT place = placeInParent(button);
        const int leftMargin = place.left;
        const int rightMargin = client.right - place.right;
        const bool centred = std::abs(leftMargin - rightMargin) < std::min(leftMargin, rightMargin);
        moveBy(button, centred ? dx / 2 : dx, dy);
    }
    SetWindowPos(box, nullptr, boxOuter.left - dx / 2, boxOuter.top - dy / 2, boxWidth + dx,
                 boxOuter.bottom - boxOuter.top + dy, SWP_NOZORDER | SWP_NOACTIVATE);
}

std::vector<Monitor> monitors() {
    std::vector<Monitor> found;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM list) -> BOOL {
            MONITORINFO information{};
            information.cbSize = sizeof information;
            if (GetMonitorInfoW(monitor, &information))
                reinterpret_cast<std::vector<Monitor>*>(list)->push_back(
                    {information.rcMonitor, information.rcWork,
                     (information.dwFlags & MONITORINFOF_PRIMARY) != 0});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// With no owner the system centres the box on the primary monitor; it goes to the window's.
void placeOnTheWindowsMonitor(HWND box) {
    RECT window{};
    RECT boxOuter{};
    if (programWindow == nullptr || !GetWindowRect(programWindow, &window) ||
        !GetWindowRect(box, &boxOuter))
        return;
    const RECT place = placeForBox(
        monitors(), window, {boxOuter.right - boxOuter.left, boxOuter.bottom - boxOuter.top});
    SetWindowPos(box, nullptr, place.left, place.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Once the box has made and placed its controls, before it is shown.
LRESULT CALLBACK fitAndPlaceTheBox(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_INITDIALOG) {
        const HWND text = GetDlgItem(call->hwnd, kBoxTextId);
        if (text != nullptr && boxTextFont != nullptr) {
            SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(boxTextFont), TRUE);
            fitTheBoxToItsText(call->hwnd, text);
        }
        placeOnTheWindowsMonitor(call->hwnd);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool messageFontDrawsChinese() {
    const std::optional<LOGFONTW> messageFont = systemMessageFont();
    return !messageFont || drawsTheWindowsTexts(*messageFont);
}

// For the length of the box: it opens on the monitor of the program's window. And MessageBoxW
// draws its text in the message font: where that font draws no Chinese (an English Windows
// whose fonts link none to it) the text would be empty boxes, so the text takes the window's
// interface font, as the window's own texts do, and the box grows to hold it. Where the message
// font draws Chinese the box's text is the system's, untouched.
class BoxOfTheWindow {
public:
    explicit BoxOfTheWindow(HWND window) {
        programWindow = window;
        if (!messageFontDrawsChinese())
            boxTextFont = createInterfaceFont(dpiOfWindow(window));
        hook_ =
            SetWindowsHookExW(WH_CALLWNDPROCRET, &fitAndPlaceTheBox, nullptr, GetCurrentThreadId());
    }
    ~BoxOfTheWindow() {
        if (hook_ != nullptr)
            UnhookWindowsHookEx(hook_);
        if (boxTextFont != nullptr)
            DeleteObject(boxTextFont);
        boxTextFont = nullptr;
        programWindow = nullptr;
    }
    BoxOfTheWindow(const BoxOfTheWindow&) = delete;
    BoxOfTheWindow& operator=(const BoxOfTheWindow&) = delete;

private:
    HHOOK hook_ = nullptr;
};

} // namespace

void Win32InformationBox::show(std::string_view text, std::string_view caption) {
    const HWND wasActive = GetActiveWindow();
    {
        const BoxOfTheWindow box(wasActive);
        // With no owner, MB_TASKMODAL disables all of this thread's windows until the box
        // closes.
        MessageBoxW(nullptr, toWide(text).c_str(), toWide(caption).c_str(),
                    MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    }
    // Windows hands the activation back to the window that had it; not every system does (Wine
    // with no window manager leaves no window active and the keyboard goes nowhere).
    if (wasActive != nullptr && IsWindow(wasActive))
        SetForegroundWindow(wasActive);
}

} // namespace kavrena
