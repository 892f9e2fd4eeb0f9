// Where a message box opens: centred on the work area of the monitor that holds most of the
// program's window, as Windows centres a box with no owner on the primary monitor. A pure
// function of the monitors and the window's rectangle.
#pragma once

#include <windows.h>

#include <span>

namespace kavrena {

struct Monitor {
    RECT whole;    // the monitor, in virtual-screen pixels
    RECT workArea; // less the taskbar and docked bars
    bool primary;
};

// The box's outer rectangle, of the size it has, centred on that work area; on the primary
// monitor's when the window lies on none. Kept inside the work area where it fits.
RECT placeForBox(std::span<const Monitor> monitors, const RECT& window, SIZE box);

} // namespace kavrena
