#include "box_placement.h"

#include <algorithm>

namespace kavrena {
namespace {

LONGLONG overlap(const RECT& a, const RECT& b) {
    const LONG width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const LONG height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? static_cast<LONGLONG>(width) * height : 0;
}

// The monitor that holds most of the window, the primary one where none holds any of it.
const Monitor* monitorOf(std::span<const Monitor> monitors, const RECT& window) {
    const Monitor* best = nullptr;
    LONGLONG bestOverlap = 0;
    for (const Monitor& monitor : monitors) {
        const LONGLONG shared = overlap(monitor.whole, window);
        if (shared > bestOverlap || (best == nullptr && monitor.primary)) {
            best = &monitor;
            bestOverlap = std::max(bestOverlap, shared);
        }
    }
    return best;
}

// Centred on the span, and moved back into it where it fits.
LONG centredOn(LONG from, LONG to, LONG length) {
    const LONG start = from + (to - from - length) / 2;
    return std::max(from, std::min(start, to - length));
}

} // namespace

RECT placeForBox(std::span<const Monitor> monitors, const RECT& window, SIZE box) {
    const Monitor* monitor = monitorOf(monitors, window);
    if (monitor == nullptr)
        return {0, 0, box.cx, box.cy};
    const RECT& area = monitor->workArea;
    const LONG left =
        box.cx <= area.right - area.left ? centredOn(area.left, area.right, box.cx) : area.left;
    const LONG top =
        box.cy <= area.bottom - area.top ? centredOn(area.top, area.bottom, box.cy) : area.top;
    return {left, top, left + box.cx, top + box.cy};
}

} // namespace kavrena
