// The Windows window as a user meets it: its frame, controls and keys, and the command each
// click runs. Keys go through the same dialog handling as in the program's message loop.
#include "win32/main_window.h"

#include "support/main_window_contract.h"
#include "support/recording_services.h"
#include "win32/wide_text.h"

#include <commctrl.h>

#include <gmock/gmock.h>

#include <map>
#include <vector>

namespace kavrena::testing {
namespace {

using ::testing::ElementsAre;

std::wstring windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The control's place in its parent's client area.
RECT placeInParent(HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

bool hasStyle(HWND window, LONG_PTR style) {
    return (GetWindowLongPtrW(window, GWL_STYLE) & style) == style;
}

void processPendingMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// A key pressed and released where the focus is, handled as the message loop handles it.
void pressKey(HWND window, UINT key, bool shift = false) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    for (const UINT message : {WM_KEYDOWN, WM_KEYUP}) {
        MSG msg{GetFocus(), message, key, message == WM_KEYUP ? 0xC0000001 : 1, 0, {}};
        if (!IsDialogMessageW(window, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        processPendingMessages();
    }
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

layout::Rect toLayoutRect(const RECT& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// The Windows window under the rules both programs' windows obey.
class Win32WindowUnderTest final : public MainWindowUnderTest {
public:
    Win32WindowUnderTest(InformationBox& box, WholeFileWriter& writer, RunDirectory runDirectory)
        : window_(box, writer, std::move(runDirectory))
        , handle_(window_.handle()) {
        window_.showCentred();
    }

    ToggleList& rows() override { return window_.rows(); }
    bool isOpen() const override { return IsWindow(handle_) != 0; }
    std::string caption() const override { return toUtf8(windowText(handle_)); }
    layout::Rect outerFrame() const override {
        RECT outer{};
        GetWindowRect(handle_, &outer);
        return toLayoutRect(outer);
    }
    layout::Rect primaryScreen() const override {
        return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    layout::Rect placeOf(const layout::Control& control) const override {
        return toLayoutRect(placeInParent(child(control)));
    }
    std::string textOf(const layout::Control& control) const override {
        return toUtf8(windowText(child(control)));
    }
    bool isTabStop(const layout::Control& control) const override {
        return hasStyle(child(control), WS_TABSTOP);
    }
    bool isShownAndEnabled(const layout::Control& control) const override {
        return IsWindowVisible(child(control)) && IsWindowEnabled(child(control));
    }
    std::string focusedControl() const override {
        const HWND focus = GetFocus();
        for (const layout::Control& control : layout::kControls) {
            if (focus != nullptr && focus == child(control))
                return std::string(control.name);
        }
        return {};
    }
    void focus(const layout::Control& control) override { SetFocus(child(control)); }
    void press(Key key) override {
        static const std::map<Key, UINT> keys = {{Key::Tab, VK_TAB},       {Key::ShiftTab, VK_TAB},
                                                 {Key::Enter, VK_RETURN},  {Key::Space, VK_SPACE},
                                                 {Key::Escape, VK_ESCAPE}, {Key::F1, VK_F1}};
        pressKey(handle_, keys.at(key), key == Key::ShiftTab);
    }
    void click(const layout::Control& button) override {
        SendMessageW(child(button), BM_CLICK, 0, 0);
        processPendingMessages();
    }

private:
    HWND child(const layout::Control& control) const { return GetDlgItem(handle_, control.id); }

    MainWindow window_;
    HWND handle_;
};

INSTANTIATE_TEST_SUITE_P(Win32, MainWindowContract,
                         ::testing::Values(MainWindowImplementation{
                             "MainWindow",
                             [](InformationBox& box, WholeFileWriter& writer, RunDirectory where) {
                                 return std::make_unique<Win32WindowUnderTest>(box, writer,
                                                                               std::move(where));
                             }}),
                         windowImplementationName);

// What only the Windows window has: its styles, its system menu, its font and its list view's
// own settings, and the focus it keeps across a loss of the activation.
class Win32MainWindow : public ::testing::Test {
protected:
    Win32MainWindow() { window.showCentred(); }

    RecordingBox box;
    RecordingWriter writer;
    MainWindow window{box, writer, {"C:", '\\'}};
};

TEST_F(Win32MainWindow, HasAFixedFrameWithoutMinimiseOrMaximiseOnTheDialogFace) {
    EXPECT_TRUE(hasStyle(window.handle(), WS_CAPTION | WS_SYSMENU | WS_VISIBLE));
    for (const LONG_PTR absent : {WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX})
        EXPECT_FALSE(hasStyle(window.handle(), absent)) << std::hex << absent;
    EXPECT_EQ(GetClassLongPtrW(window.handle(), GCLP_HBRBACKGROUND),
              reinterpret_cast<LONG_PTR>(GetSysColorBrush(COLOR_BTNFACE)));
}

TEST_F(Win32MainWindow, SystemMenuOffersOnlyMoveAndClose) {
    const HMENU menu = GetSystemMenu(window.handle(), FALSE);
    ASSERT_NE(menu, nullptr);
    std::vector<UINT> commands;
    for (int item = 0; item < GetMenuItemCount(menu); ++item) {
        // Wine adds "About Wine" to every system menu; Windows has no such item.
        constexpr UINT kAboutWine = 0xF141;
        const UINT command = GetMenuItemID(menu, item);
        if (command != 0 && command != kAboutWine) // 0: a separator
            commands.push_back(command);
    }
    EXPECT_THAT(commands, ElementsAre(SC_MOVE, SC_CLOSE));
}

TEST_F(Win32MainWindow, ControlsAreInTheMessageFontAndNoButtonIsTheDefault) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    for (const layout::Control& expected : layout::kControls) {
        SCOPED_TRACE(expected.name);
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(
                       SendMessageW(GetDlgItem(window.handle(), expected.id), WM_GETFONT, 0, 0)),
                   sizeof font, &font);
        EXPECT_STREQ(font.lfFaceName, metrics.lfMessageFont.lfFaceName);
        EXPECT_EQ(font.lfHeight, metrics.lfMessageFont.lfHeight);
    }
    for (const HWND button : {window.按钮_上移, window.按钮_下移, window.按钮_生成})
        EXPECT_FALSE(hasStyle(button, BS_DEFPUSHBUTTON));
}

TEST_F(Win32MainWindow, ListIsOneHeaderlessColumnWithCheckBoxesAndOneSelection) {
    const HWND list = window.超级列表框1;
    EXPECT_TRUE(hasStyle(list, LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL));
    for (const LONG_PTR absent :
         {LVS_SHOWSELALWAYS, LVS_EDITLABELS, LVS_SORTASCENDING, LVS_SORTDESCENDING})
        EXPECT_FALSE(hasStyle(list, absent)) << std::hex << absent;
    EXPECT_TRUE(GetWindowLongPtrW(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE); // sunken
    const auto extended =
        static_cast<DWORD>(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    EXPECT_EQ(extended & (LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT |
                          LVS_EX_GRIDLINES),
              static_cast<DWORD>(LVS_EX_CHECKBOXES));

    wchar_t title[16] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = title;
    column.cchTextMax = 16;
    ASSERT_TRUE(SendMessageW(list, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column)));
    EXPECT_EQ(toUtf8(title), layout::kListColumnTitle);
    EXPECT_EQ(column.cx, layout::kListColumnWidth);
    EXPECT_FALSE(SendMessageW(list, LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&column)));
}

TEST_F(Win32MainWindow, FocusComesBackWhereItWasWhenTheWindowIsActiveAgain) {
    SetFocus(window.按钮_下移);
    const HWND other =
        CreateWindowExW(0, WC_STATICW, L"other", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100,
                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetActiveWindow(other);
    processPendingMessages();
    EXPECT_NE(GetFocus(), window.按钮_下移);
    SetActiveWindow(window.handle());
    processPendingMessages();
    EXPECT_EQ(GetFocus(), window.按钮_下移);
    DestroyWindow(other);
}

} // namespace
} // namespace kavrena::testing
