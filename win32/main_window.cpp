#include "main_window.h"

#include "interface_font.h"
#include "screen_scale.h"
#include "wide_text.h"

#include <commctrl.h>

#include <stdexcept>

namespace kavrena {
namespace {

constexpr int kIconResource = 1;

HICON programIcon(int sizeMetric) {
    const int size = GetSystemMetrics(sizeMetric);
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource),
                                         IMAGE_ICON, size, size, LR_DEFAULTCOLOR | LR_SHARED));
}

const wchar_t* windowClassName() {
    static const std::wstring name = toWide(layout::kWindowsClassName);
    return name.c_str();
}

bool registerWindowClass(WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = programIcon(SM_CXICON);
    windowClass.hIconSm = programIcon(SM_CXSMICON);
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = windowClassName();
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Each kind of control with the styles the window gives it. The buttons are plain push buttons:
// none is the default, so Enter presses nothing. The label centres each line and breaks it at
// words, laid out from the top and cut at the bottom edge.
DWORD styleOf(const layout::Control& control) {
    const DWORD tabStop = control.tabPosition > 0 ? WS_TABSTOP : 0;
    switch (control.kind) {
    case layout::ControlKind::PushButton:
        return tabStop | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE;
    case layout::ControlKind::Label:
        return tabStop | SS_CENTER | SS_NOPREFIX;
    case layout::ControlKind::ListView:
        break;
    }
    return tabStop;
}

const wchar_t* windowClassOf(layout::ControlKind kind) {
    return kind == layout::ControlKind::PushButton ? WC_BUTTONW : WC_STATICW;
}

// The dialog keys (IsDialogMessageW) make a push button that takes the focus the default, which
// Enter then presses. These buttons never say they are push buttons to them, so none is ever
// the default; Space still presses the focused one, which the button handles itself.
LRESULT CALLBACK neverTheDefault(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR) {
    const LRESULT result = DefSubclassProc(button, message, wParam, lParam);
    if (message != WM_GETDLGCODE)
        return result;
    return (result & ~static_cast<LRESULT>(DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) |
           DLGC_BUTTON;
}

POINT topLeftOf(const RECT& rect) {
    return {rect.left, rect.top};
}

RECT toRect(const layout::Rect& place) {
    return {place.left, place.top, place.right(), place.bottom()};
}

POINT centredOnPrimaryScreen(SIZE outer) {
    return {(GetSystemMetrics(SM_CXSCREEN) - outer.cx) / 2,
            (GetSystemMetrics(SM_CYSCREEN) - outer.cy) / 2};
}

} // namespace

MainWindow::MainWindow(InformationBox& box, WholeFileWriter& writer, RunDirectory runDirectory)
    : commands_(rows_, writer, box, std::move(runDirectory)) {
    if (!registerWindowClass(&MainWindow::windowProcedure))
        throw std::runtime_error("the window class was refused");
    // A fixed frame with the system menu and a close button, and no minimise or maximise box.
    // The window procedure learns its MainWindow, and window_ its handle, at WM_NCCREATE; its
    // place and size follow at WM_CREATE, once the window's screen, and so its DPI, is known.
    const HWND created =
        CreateWindowExW(0, windowClassName(), toWide(layout::kCaption).c_str(),
                        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0, layout::kOuterWidth,
                        layout::kOuterHeight, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (created == nullptr)
        throw std::runtime_error("the main window was refused");
}

MainWindow::~MainWindow() {
    if (window_ != nullptr)
        DestroyWindow(window_);
    if (font_ != nullptr)
        DeleteObject(font_);
}

// The window was created at its outer size, centred.
void MainWindow::showCentred() {
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    SetForegroundWindow(window_);
    SetFocus(按钮_生成);
}

LRESULT CALLBACK MainWindow::windowProcedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY && self != nullptr) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        self = nullptr;
    }
    if (self == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->handleMessage(message, wParam, lParam);
}

LRESULT MainWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        if (!createControls())
            return -1;
        keepOnlyMoveAndClose();
        fitToDpi(dpiOfWindow(window_), std::nullopt);
        onCreated();
        return 0;
    case WM_DPICHANGED: // moved to a screen of another scale, or the scale changed
        fitToDpi(LOWORD(wParam), topLeftOf(*reinterpret_cast<const RECT*>(lParam)));
        return 0;
    case WM_ACTIVATE:
        onActivate(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_COMMAND:
        onCommand(LOWORD(wParam));
        return 0;
    // The credits: the text colour of the dialog face over that face, black in the default
    // colours; a fixed black would vanish on the black face of a high-contrast scheme.
    case WM_CTLCOLORSTATIC:
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNTEXT));
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_DESTROY: // the last window: the message loop ends
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

HWND MainWindow::createControl(const layout::Control& control) {
    const RECT place = toRect(control.place);
    if (control.kind == layout::ControlKind::ListView)
        return createPanelListView(window_, control.id, place);
    const HWND created =
        CreateWindowExW(0, windowClassOf(control.kind), toWide(control.text).c_str(),
                        WS_CHILD | WS_VISIBLE | styleOf(control), place.left, place.top,
                        place.right - place.left, place.bottom - place.top, window_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)),
                        GetModuleHandleW(nullptr), nullptr);
    if (created != nullptr && control.kind == layout::ControlKind::PushButton)
        SetWindowSubclass(created, &neverTheDefault, 0, 0);
    return created;
}

// Created in the layout's order, which is the Tab order.
bool MainWindow::createControls() {
    for (const layout::Control& control : layout::kControls) {
        if (createControl(control) == nullptr)
            return false;
    }
    超级列表框1 = GetDlgItem(window_, layout::超级列表框1.id);
    按钮_上移 = GetDlgItem(window_, layout::按钮_上移.id);
    按钮_下移 = GetDlgItem(window_, layout::按钮_下移.id);
    按钮_生成 = GetDlgItem(window_, layout::按钮_生成.id);
    标签1 = GetDlgItem(window_, layout::标签1.id);
    rows_ = ListViewToggleList(超级列表框1);
    return true;
}

// Every place, the list's column and the font at the screen's DPI. The window keeps the
// top-left corner it is given, and is centred when given none.
void MainWindow::fitToDpi(UINT dpi, std::optional<POINT> topLeft) {
    const HFONT previousFont = font_;
    font_ = createInterfaceFont(dpi);
    for (const layout::Control& control : layout::kControls) {
        const HWND child = GetDlgItem(window_, control.id);
        const RECT place = scaledForDpi(control.place, dpi);
        SetWindowPos(child, nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    }
    SendMessageW(超级列表框1, LVM_SETCOLUMNWIDTH, 0,
                 MAKELPARAM(scaledForDpi(layout::kListColumnWidth, dpi), 0));
    const SIZE outer{scaledForDpi(layout::kOuterWidth, dpi),
                     scaledForDpi(layout::kOuterHeight, dpi)};
    const POINT place = topLeft.value_or(centredOnPrimaryScreen(outer));
    SetWindowPos(window_, nullptr, place.x, place.y, outer.cx, outer.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (previousFont != nullptr)
        DeleteObject(previousFont);
}

// The window can be neither sized, minimised nor maximised, so its system menu offers Move and
// Close alone.
void MainWindow::keepOnlyMoveAndClose() {
    const HMENU menu = GetSystemMenu(window_, FALSE);
    if (menu == nullptr)
        return;
    for (const UINT command : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE})
        DeleteMenu(menu, command, MF_BYCOMMAND);
}

// A plain window does not keep its focus across a box on its own: remember it when the window
// loses the activation and give it back on return.
void MainWindow::onActivate(bool active) {
    if (!active) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus))
            focusWhenInactive_ = focus;
        return;
    }
    SetFocus(focusWhenInactive_ != nullptr ? focusWhenInactive_ : 按钮_生成);
}

// Enter arrives as IDOK and is ignored; Esc arrives as IDCANCEL and closes the window.
void MainWindow::onCommand(int id) {
    if (!commands_.clicked(id) && id == IDCANCEL)
        DestroyWindow(window_);
}

void MainWindow::onCreated() {
    fillDefaultRows(rows_);
}

int runMessageLoop(HWND window) {
    MSG message{};
    BOOL got = 0;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        if (IsWindow(window) && IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return got == 0 ? static_cast<int>(message.wParam) : 1;
}

} // namespace kavrena
