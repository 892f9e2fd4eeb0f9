// The floor for the Windows program's start-up: a plain Win32 window with Kavrena's size, frame,
// icon and manifest and the same five controls, texts and ticks in the system's message font,
// and nothing more: no stack protector, no scaling, no font choice, no keyboard handling.
// Built a second time with KAVRENA_ONE_LABEL, it is a bare window beside the floor: the frame
// and the first line of the credits alone, what a window costs before its controls. Built with
// KAVRENA_CHINESE_FONT, it is the floor of an English Windows, whose message font draws no
// Chinese: the same controls in the system's Chinese user-interface font, at the program's
// height, named outright rather than looked for.
#include "model/main_window_layout.h"
#include "model/toggle_catalogue.h"

#include <windows.h>

#include <commctrl.h>

#include <string>

namespace {

namespace layout = kavrena::layout;

std::wstring wide(std::string_view utf8) {
    std::wstring text(utf8.size(), L'\0');
    text.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                            static_cast<int>(text.size()))));
    return text;
}

#ifndef KAVRENA_ONE_LABEL
HWND child(HWND parent, const layout::Control& control) {
    const bool isList = control.kind == layout::ControlKind::ListView;
    const bool isButton = control.kind == layout::ControlKind::PushButton;
    const DWORD style = isList     ? LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL
                        : isButton ? BS_PUSHBUTTON | BS_MULTILINE | WS_TABSTOP
                                   : SS_CENTER;
    return CreateWindowExW(isList ? WS_EX_CLIENTEDGE : 0,
                           isList     ? WC_LISTVIEWW
                           : isButton ? WC_BUTTONW
                                      : WC_STATICW,
                           wide(control.text).c_str(), WS_CHILD | WS_VISIBLE | style,
                           control.place.left, control.place.top, control.place.width,
                           control.place.height, parent, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
}

void fillList(HWND list) {
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = layout::kListColumnWidth;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    for (int position = 1; position <= kavrena::ToggleCatalogue::entryCount(); ++position) {
        std::wstring text = wide(kavrena::ToggleCatalogue::entryAt(position).label);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = position - 1;
        item.pszText = text.data();
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        item.mask = LVIF_STATE;
        item.stateMask = LVIS_STATEIMAGEMASK;
        item.state = INDEXTOSTATEIMAGEMASK(2);
        SendMessageW(list, LVM_SETITEMSTATE, position - 1, reinterpret_cast<LPARAM>(&item));
    }
}
#endif

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
#ifndef KAVRENA_ONE_LABEL
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
#endif
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"FloorWindow";
    RegisterClassExW(&windowClass);
    const HWND window = CreateWindowExW(
        0, L"FloorWindow", wide(layout::kCaption).c_str(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
        (GetSystemMetrics(SM_CXSCREEN) - layout::kOuterWidth) / 2,
        (GetSystemMetrics(SM_CYSCREEN) - layout::kOuterHeight) / 2, layout::kOuterWidth,
        layout::kOuterHeight, nullptr, nullptr, instance, nullptr);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
#ifdef KAVRENA_CHINESE_FONT
    metrics.lfMessageFont.lfHeight = -layout::kFontPixelHeight;
    metrics.lfMessageFont.lfWidth = 0;
    metrics.lfMessageFont.lfCharSet = GB2312_CHARSET;
    lstrcpynW(metrics.lfMessageFont.lfFaceName, L"Microsoft YaHei UI", LF_FACESIZE);
#endif
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
#ifdef KAVRENA_ONE_LABEL
    const std::string_view firstLine = layout::kCredits.substr(0, layout::kCredits.find('\r'));
    const HWND label = CreateWindowExW(
        0, WC_STATICW, wide(firstLine).c_str(), WS_CHILD | WS_VISIBLE | SS_CENTER,
        layout::标签1.place.left, layout::标签1.place.top, layout::标签1.place.width,
        layout::标签1.place.height, window, nullptr, instance, nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
#else
    for (const layout::Control& control : layout::kControls) {
        const HWND created = child(window, control);
        SendMessageW(created, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (control.kind == layout::ControlKind::ListView)
            fillList(created);
    }
#endif
    ShowWindow(window, SW_SHOW);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
