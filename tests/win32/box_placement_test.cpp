// Where a box opens: on the work area of the monitor that holds most of the window, centred as
// the system centres a box on the primary monitor.
#include "win32/box_placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavrena::testing {
namespace {

// A primary monitor of 1920 x 1080 with a taskbar 40 pixels high at its bottom.
const Monitor kPrimary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true};
// A second monitor left of it, 1280 x 1024, taskbar at its left; one above it, 2560 x 1440 (of
// a higher DPI), with no taskbar.
const Monitor kLeft{{-1280, 0, 0, 1024}, {-1220, 0, 0, 1024}, false};
const Monitor kAbove{{0, -1440, 2560, 0}, {0, -1440, 2560, 0}, false};

constexpr SIZE kBox{300, 150};

RECT windowAt(LONG left, LONG top) {
    return {left, top, left + 218, top + 357};
}

struct Layout {
    std::string name;
    std::vector<Monitor> monitors;
    RECT window;
    RECT expected;
};

TEST(BoxPlacement, CentredOnTheWorkAreaOfTheMonitorWithMostOfTheWindow) {
    const std::vector<Layout> layouts = {
        {"on the primary", {kPrimary, kLeft}, windowAt(851, 361), {810, 445, 1110, 595}},
        {"on a monitor left of it", {kPrimary, kLeft}, windowAt(-900, 300), {-760, 437, -460, 587}},
        {"on a monitor above it, of another DPI",
         {kLeft, kPrimary, kAbove},
         windowAt(1000, -900),
         {1130, -795, 1430, -645}},
        {"across the seam, mostly left",
         {kPrimary, kLeft},
         windowAt(-150, 100),
         {-760, 437, -460, 587}},
        {"across the seam, mostly on the primary",
         {kPrimary, kLeft},
         windowAt(-60, 100),
         {810, 445, 1110, 595}},
        {"on no monitor", {kLeft, kPrimary}, windowAt(5000, 5000), {810, 445, 1110, 595}},
        {"one monitor", {kPrimary}, windowAt(10, 10), {810, 445, 1110, 595}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const RECT place = placeForBox(layout.monitors, layout.window, kBox);
        EXPECT_EQ(place.left, layout.expected.left);
        EXPECT_EQ(place.top, layout.expected.top);
        EXPECT_EQ(place.right, layout.expected.right);
        EXPECT_EQ(place.bottom, layout.expected.bottom);
    }
}

// A box larger than the work area starts at its top left corner rather than off it.
TEST(BoxPlacement, ABoxLargerThanTheWorkAreaStartsAtItsCorner) {
    const RECT place = placeForBox(std::vector<Monitor>{kLeft}, windowAt(-900, 300), {1500, 1100});
    EXPECT_EQ(place.left, -1220);
    EXPECT_EQ(place.top, 0);
}

} // namespace
} // namespace kavrena::testing
