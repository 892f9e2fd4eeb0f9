// The program's one window as both front-ends build it, and as the tests and tools find their
// way around it: the caption, the outer size, each control with its place and text, the credits
// and the list's column. Places are pixels from the top-left corner of the client area. No
// toolkit here: each front-end realises the table with its own widgets.
#pragma once

#include "kavrena_version.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kavrena::layout {

struct Rect {
    int left;
    int top;
    int width;
    int height;

    constexpr int right() const { return left + width; } // one past the last column
    constexpr int bottom() const { return top + height; }
    constexpr int centreX() const { return left + width / 2; }
    constexpr int centreY() const { return top + height / 2; }
    constexpr bool intersects(const Rect& other) const {
        return left < other.right() && other.left < right() && top < other.bottom() &&
               other.top < bottom();
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

enum class ControlKind { ListView, PushButton, Label };

struct Control {
    std::string_view name; // as the program's texts name it
    ControlKind kind;
    int id; // the Windows control identifier
    Rect place;
    std::string_view text; // lines joined by CR LF
    int tabPosition;       // 1 is reached first; 0: Tab never reaches it
};

inline constexpr std::string_view kCaption = KAVRENA_CAPTION;
// Frame and title bar included; the client area is what they leave.
inline constexpr int kOuterWidth = 218;
inline constexpr int kOuterHeight = 357;
// Every text is drawn in the system's user-interface family at this height in pixels, the
// Windows message font at 96 DPI, for which the places were drawn: at the size a desktop names
// (GNOME's 11 points, say) the texts would outgrow their controls.
inline constexpr int kFontPixelHeight = 12;

inline constexpr std::string_view kCredits = "Varnoth倾情奉献\r\nv@example.org\r\n2012.07.16";
// The list's one column; its header is hidden, so the title names the list for assistive
// technology alone.
inline constexpr std::string_view kListColumnTitle = "名称";
inline constexpr int kListColumnWidth = 70;

// The Windows window's class, by which other programs (the tests' probe) find the window.
inline constexpr std::string_view kWindowsClassName = "KavrenaMainWindow";

// Shown, captioned with the caption, when the window cannot be created at start.
inline constexpr std::string_view kStartFailureMessage = "载入启动窗口失败";

inline constexpr Control 超级列表框1{
    "超级列表框1", ControlKind::ListView, 101, {8, 8, 95, 314}, "", 0};
inline constexpr Control 按钮_上移{
    "按钮_上移", ControlKind::PushButton, 102, {121, 21, 72, 24}, "上移", 2};
inline constexpr Control 按钮_下移{
    "按钮_下移", ControlKind::PushButton, 103, {121, 72, 72, 24}, "下移", 3};
inline constexpr Control 按钮_生成{
    "按钮_生成", ControlKind::PushButton, 104, {121, 217, 72, 24}, "生成plist", 1};
inline constexpr Control 标签1{"标签1", ControlKind::Label, 105, {116, 265, 84, 35}, kCredits, 0};

// In the order in which the Windows window creates them, which is its Tab order: from the list,
// Tab goes to the generate button and Shift+Tab to the move-down button.
inline constexpr std::array<Control, 5> kControls{超级列表框1, 按钮_生成, 按钮_上移, 按钮_下移,
                                                  标签1};

static_assert(
    [] {
        int lastTabPosition = 0;
        for (const Control& control : kControls) {
            if (control.tabPosition == 0)
                continue;
            if (control.tabPosition != lastTabPosition + 1)
                return false;
            lastTabPosition = control.tabPosition;
        }
        return true;
    }(),
    "kControls lists the Tab stops in their Tab order");

// The smallest client area that holds every control whole, with the list's margin from the
// window's edge beside them: 208 x 330, a little less than Windows' classic frame leaves of the
// outer size at 96 DPI. A window manager whose frame is larger than Windows' leaves less: the
// window then grows by the difference rather than cut its controls.
constexpr int farthestOfTheControls(int (Rect::*edge)() const) {
    int farthest = 0;
    for (const Control& control : kControls)
        farthest = std::max(farthest, (control.place.*edge)());
    return farthest;
}
inline constexpr int kMinimumClientWidth =
    farthestOfTheControls(&Rect::right) + 超级列表框1.place.left;
inline constexpr int kMinimumClientHeight =
    farthestOfTheControls(&Rect::bottom) + 超级列表框1.place.top;

} // namespace kavrena::layout
