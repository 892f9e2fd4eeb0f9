// The Windows window as a user meets it: its frame, controls and keys, and the command each
// click runs. Keys go through the same dialog handling as in the program's message loop.
#include "win32/main_window.h"

#include "model/generate_command.h"

#include "win32/information_box.h"
#include "win32/interface_font.h"
#include "win32/screen_scale.h"

#include "support/main_window_contract.h"
#include "support/recording_services.h"
#include "support/win32_windows.h"
#include "win32/wide_text.h"

#include <commctrl.h>

#include <gmock/gmock.h>

#include <array>
#include <cwchar>
#include <map>
#include <thread>
#include <vector>

namespace kavrena::testing {
namespace {

using ::testing::ElementsAre;

bool hasStyle(HWND window, LONG_PTR style) {
    return (GetWindowLongPtrW(window, GWL_STYLE) & style) == style;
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

// The width of a line in the font the control draws it with.
int textWidth(HWND control, const std::wstring& text) {
    const HDC context = GetDC(control);
    const HGDIOBJ previous =
        SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(context, previous);
    ReleaseDC(control, context);
    return extent.cx;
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
    ControlName focusedControl() const override {
        const HWND focus = GetFocus();
        for (const layout::Control& control : layout::kControls) {
            if (focus != nullptr && focus == child(control))
                return {std::string(control.name)};
        }
        return {};
    }
    int rowsShownWhole() const override {
        return static_cast<int>(
            SendMessageW(child(layout::超级列表框1), LVM_GETCOUNTPERPAGE, 0, 0));
    }
    bool listScrolls() const override {
        const HWND list = child(layout::超级列表框1);
        return hasStyle(list, WS_VSCROLL) || hasStyle(list, WS_HSCROLL);
    }
    // A button draws its caption inside its three-dimensional edge.
    TextRoom roomForCaption(const layout::Control& button) const override {
        RECT client{};
        GetClientRect(child(button), &client);
        return {textWidth(child(button), windowText(child(button))),
                client.right - 2 * GetSystemMetrics(SM_CXEDGE)};
    }
    // A list view draws a row's label inside the label's rectangle, a small margin each side.
    TextRoom roomForRowLabel(int row) const override {
        const HWND list = child(layout::超级列表框1);
        RECT label{};
        label.left = LVIR_LABEL;
        SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&label));
        wchar_t text[64] = {};
        LVITEMW item{};
        item.pszText = text;
        item.cchTextMax = static_cast<int>(std::size(text));
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
        return {textWidth(list, text) + 2 * GetSystemMetrics(SM_CXEDGE), label.right - label.left};
    }
    // As Windows tells a window that its screen's scale changed: the suggested rectangle keeps
    // the top-left corner and scales the size.
    void changeScreenDpi(UINT dpi) {
        RECT suggested{};
        GetWindowRect(handle_, &suggested);
        suggested.right = suggested.left + scaledForDpi(layout::kOuterWidth, dpi);
        suggested.bottom = suggested.top + scaledForDpi(layout::kOuterHeight, dpi);
        SendMessageW(handle_, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        processPendingMessages();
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

    HWND handleOf(const layout::Control& control) const { return child(control); }

private:
    HWND child(const layout::Control& control) const { return GetDlgItem(handle_, control.id); }

    MainWindow window_;
    HWND handle_;
};

INSTANTIATE_TEST_SUITE_P(Win32, MainWindowContract,
                         ::testing::Values(implementationOf<Win32WindowUnderTest>("MainWindow")),
                         windowImplementationName);

// At 100 %, 125 %, 150 % and 200 % the window scales its frame, its places and its font as
// Windows rounds (MulDiv), and every row and caption is still whole.
class Win32WindowOnAScaledScreen : public ::testing::TestWithParam<UINT> {
protected:
    RecordingBox box;
    RecordingWriter writer;
    Win32WindowUnderTest window{box, writer, {"C:", '\\'}};
};

TEST_P(Win32WindowOnAScaledScreen, ScalesFramePlacesAndFontAndShowsEveryRowAndCaptionWhole) {
    const UINT dpi = GetParam();
    const layout::Rect before = window.outerFrame();
    window.changeScreenDpi(dpi);
    EXPECT_EQ(window.outerFrame(),
              (layout::Rect{before.left, before.top, scaledForDpi(layout::kOuterWidth, dpi),
                            scaledForDpi(layout::kOuterHeight, dpi)}));
    for (const layout::Control& control : layout::kControls) {
        SCOPED_TRACE(control.name);
        EXPECT_EQ(window.placeOf(control), toLayoutRect(scaledForDpi(control.place, dpi)));
        EXPECT_EQ(fontOf(window.handleOf(control)).lfHeight,
                  -scaledForDpi(layout::kFontPixelHeight, dpi));
    }
    expectEveryRowAndCaptionWhole(window);
}

INSTANTIATE_TEST_SUITE_P(Dpi, Win32WindowOnAScaledScreen, ::testing::Values(96U, 120U, 144U, 192U),
                         [](const ::testing::TestParamInfo<UINT>& info) {
                             return std::to_string(info.param);
                         });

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

// The message font's family, or the Chinese interface font where it cannot draw the texts, at
// the height the places were drawn for.
TEST_F(Win32MainWindow, ControlsAreInTheInterfaceFontAtTheLayoutsHeightAndNoButtonIsTheDefault) {
    const std::optional<LOGFONTW> messageFont = systemMessageFont();
    ASSERT_TRUE(messageFont.has_value());
    const bool messageFontDraws = drawsTheWindowsTexts(*messageFont);
    for (const layout::Control& expected : layout::kControls) {
        SCOPED_TRACE(expected.name);
        const LOGFONTW font = fontOf(GetDlgItem(window.handle(), expected.id));
        EXPECT_TRUE(drawsTheWindowsTexts(font)) << toUtf8(font.lfFaceName);
        if (messageFontDraws) {
            EXPECT_STREQ(font.lfFaceName, messageFont->lfFaceName);
        }
        EXPECT_EQ(font.lfHeight, -layout::kFontPixelHeight);
    }
    for (const HWND button : {window.按钮_上移, window.按钮_下移, window.按钮_生成})
        EXPECT_FALSE(hasStyle(button, BS_DEFPUSHBUTTON));
}

// The pixels of a line drawn black on white in a font, left-aligned in a fixed box.
std::vector<COLORREF> drawnPixels(const LOGFONTW& font, const std::wstring& text) {
    constexpr int kWidth = 200;
    constexpr int kHeight = 40;
    const HDC screen = GetDC(nullptr);
    const HDC context = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    ReleaseDC(nullptr, screen);
    const HFONT created = CreateFontIndirectW(&font);
    const HGDIOBJ previousBitmap = SelectObject(context, bitmap);
    const HGDIOBJ previousFont = SelectObject(context, created);
    RECT box{0, 0, kWidth, kHeight};
    FillRect(context, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(context, RGB(0, 0, 0));
    SetBkMode(context, TRANSPARENT);
    DrawTextW(context, text.c_str(), static_cast<int>(text.size()), &box, DT_LEFT | DT_TOP);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            pixels.push_back(GetPixel(context, x, y));
    }
    SelectObject(context, previousFont);
    SelectObject(context, previousBitmap);
    DeleteObject(created);
    DeleteObject(bitmap);
    DeleteDC(context);
    return pixels;
}

// Run by ctest on an English Windows alone. Its message font draws a Chinese character as the
// box it draws for a character no font has (one of the private use area); the window's font
// draws each of its texts otherwise.
const std::wstring kUndrawable = L"\uE000\uE001";

bool messageFontDrawsChinese() {
    const LOGFONTW messageFont = systemMessageFont().value_or(LOGFONTW{});
    return drawnPixels(messageFont, L"上移") != drawnPixels(messageFont, kUndrawable);
}

TEST(EnglishWindows, TheWindowDrawsItsChineseTextsWhereTheMessageFontDrawsBoxes) {
    ASSERT_FALSE(messageFontDrawsChinese()) << "not an English Windows";

    RecordingBox box;
    RecordingWriter writer;
    const MainWindow window{box, writer, {"C:", '\\'}};
    for (const layout::Control& control : layout::kControls) {
        if (control.kind != layout::ControlKind::PushButton)
            continue;
        const LOGFONTW font = fontOf(GetDlgItem(window.handle(), control.id));
        const std::wstring caption = toWide(control.text);
        EXPECT_NE(drawnPixels(font, caption.substr(0, 2)), drawnPixels(font, kUndrawable))
            << control.name << " in " << toUtf8(font.lfFaceName);
    }
}

// The box's text, which MessageBoxW draws in the message font, likewise.
TEST(EnglishWindows, TheBoxDrawsItsChineseTextWhereTheMessageFontDrawsBoxes) {
    ASSERT_FALSE(messageFontDrawsChinese()) << "not an English Windows";
    processPendingMessages();
    std::vector<COLORREF> drawn;
    std::vector<COLORREF> undrawn;
    std::thread reader([&] {
        const HWND box = waitForMessageBox(toWide(GenerateCommand::kCaption));
        if (box == nullptr)
            return;
        const LOGFONTW font = fontOf(GetDlgItem(box, 0xFFFF)); // the box's text
        drawn = drawnPixels(font, L"文件");
        undrawn = drawnPixels(font, kUndrawable);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    Win32InformationBox().show(GenerateCommand::kSuccessMessage, GenerateCommand::kCaption);
    reader.join();
    ASSERT_FALSE(drawn.empty()) << "no box appeared";
    EXPECT_NE(drawn, undrawn);
}

// The colours of a high-contrast scheme while the test runs: a black dialog face with white text,
// as High Contrast Black has them. The earlier colours come back afterwards.
class HighContrastBlack {
public:
    HighContrastBlack() {
        for (const int element : kElements)
            earlier_.push_back(GetSysColor(element));
        const std::vector<COLORREF> contrast = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0),
                                                RGB(255, 255, 255)};
        changed_ = SetSysColors(static_cast<int>(kElements.size()), kElements.data(),
                                contrast.data()) != 0;
    }
    ~HighContrastBlack() {
        SetSysColors(static_cast<int>(kElements.size()), kElements.data(), earlier_.data());
    }
    HighContrastBlack(const HighContrastBlack&) = delete;
    HighContrastBlack& operator=(const HighContrastBlack&) = delete;

    bool changed() const { return changed_; }

private:
    static constexpr std::array<int, 4> kElements = {COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_WINDOW,
                                                     COLOR_WINDOWTEXT};
    std::vector<COLORREF> earlier_;
    bool changed_ = false;
};

// How many of a control's pixels differ from the dialog face, as the control paints itself.
int inkOf(HWND control) {
    RECT area{};
    GetClientRect(control, &area);
    const HDC screen = GetDC(nullptr);
    const HDC context = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, area.right, area.bottom);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ previous = SelectObject(context, bitmap);
    SendMessageW(control, WM_PRINT, reinterpret_cast<WPARAM>(context),
                 PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    int ink = 0;
    for (int y = 0; y < area.bottom; ++y) {
        for (int x = 0; x < area.right; ++x)
            ink += GetPixel(context, x, y) != face ? 1 : 0;
    }
    SelectObject(context, previous);
    DeleteObject(bitmap);
    DeleteDC(context);
    return ink;
}

// Every control of the window draws its texts in a high-contrast scheme, the credits too: over
// the black face they are drawn in the face's own text colour.
TEST(Win32MainWindowInHighContrast, EveryControlDrawsInk) {
    const HighContrastBlack contrast;
    ASSERT_TRUE(contrast.changed());
    RecordingBox box;
    RecordingWriter writer;
    MainWindow window{box, writer, {"C:", '\\'}};
    window.showCentred();
    processPendingMessages();
    for (const layout::Control& control : layout::kControls)
        EXPECT_GT(inkOf(GetDlgItem(window.handle(), control.id)), 0) << control.name;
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
