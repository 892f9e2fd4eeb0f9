// Each box the commands show, as Windows lays it out on this screen and in this locale: its whole
// text inside the text's control, in the font the control draws it with, and its OK button
// inside the box. Run at 96 DPI and again at 144 DPI, on a Chinese and on an English Windows.
#include "win32/information_box.h"

#include "model/generate_command.h"
#include "model/row_reordering.h"
#include "support/win32_windows.h"
#include "win32/wide_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string_view>
#include <thread>

namespace kavrena::testing {
namespace {

struct BoxMessage {
    const char* name;
    std::string_view text;
    std::string_view caption;
};

// MessageBoxW's controls.
constexpr int kBoxTextId = 0xFFFF;
constexpr int kOkButtonId = IDOK;

// What the box's text needs, broken at words as the control breaks it, within the control's
// width.
RECT neededForText(HWND text) {
    RECT needed{};
    GetClientRect(text, &needed);
    needed.bottom = 0;
    const HDC context = GetDC(text);
    const HGDIOBJ previous =
        SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageW(text, WM_GETFONT, 0, 0)));
    const std::wstring shown = windowText(text);
    DrawTextW(context, shown.c_str(), static_cast<int>(shown.size()), &needed,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(context, previous);
    ReleaseDC(text, context);
    return needed;
}

bool contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

UINT screenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return static_cast<UINT>(dpi);
}

void PrintTo(const BoxMessage& message, std::ostream* out) {
    *out << message.name;
}

class Win32InformationBoxOnThisScreen : public ::testing::TestWithParam<BoxMessage> {};

TEST_P(Win32InformationBoxOnThisScreen, ShowsItsWholeTextAndItsButtonInsideTheBox) {
    processPendingMessages();
    const BoxMessage& message = GetParam();
    bool shown = false;
    RECT textRoom{};
    RECT textNeeds{};
    RECT boxClient{};
    RECT button{};
    std::thread reader([&] {
        const HWND box = waitForMessageBox(toWide(message.caption));
        if (box == nullptr)
            return;
        const HWND text = GetDlgItem(box, kBoxTextId);
        shown = text != nullptr;
        if (shown) {
            GetClientRect(text, &textRoom);
            textNeeds = neededForText(text);
            GetClientRect(box, &boxClient);
            button = placeInParent(GetDlgItem(box, kOkButtonId));
        }
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    Win32InformationBox().show(message.text, message.caption);
    reader.join();
    ASSERT_TRUE(shown) << "no box appeared";
    const UINT dpi = screenDpi();
    EXPECT_TRUE(contains(textRoom, textNeeds))
        << "at " << dpi << " DPI the text needs " << textNeeds.right << " x " << textNeeds.bottom
        << " and has " << textRoom.right << " x " << textRoom.bottom;
    EXPECT_TRUE(contains(boxClient, button))
        << "at " << dpi << " DPI the button reaches " << button.right << ", " << button.bottom
        << " of " << boxClient.right << " x " << boxClient.bottom;
    // Wine centres a box's one button, its margins 6 pixels apart at 96 DPI; a box grown to its
    // text keeps it so.
    const int leftMargin = button.left;
    const int rightMargin = boxClient.right - button.right;
    EXPECT_LE(std::abs(leftMargin - rightMargin), MulDiv(8, static_cast<int>(dpi), 96))
        << "at " << dpi << " DPI the button is " << leftMargin << " from the left and "
        << rightMargin << " from the right";
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, Win32InformationBoxOnThisScreen,
    ::testing::Values(
        BoxMessage{"Saved", GenerateCommand::kSuccessMessage, GenerateCommand::kCaption},
        BoxMessage{"NotSaved", GenerateCommand::kFailureMessage, GenerateCommand::kCaption},
        BoxMessage{"AtTheTop", RowReordering::kAtTopMessage, RowReordering::kCaption},
        BoxMessage{"AtTheBottom", RowReordering::kAtBottomMessage, RowReordering::kCaption}),
    [](const ::testing::TestParamInfo<BoxMessage>& info) { return info.param.name; });

} // namespace
} // namespace kavrena::testing
