// How assistive technology (a screen reader, over AT-SPI) sees the window: a frame named by its
// caption, and the toggle list as a list named after its column whose rows are check boxes that
// can be ticked, unticked and selected through it, as a mouse user can.
#pragma once

namespace kavrena {

// Makes Qt ask this program's own accessible interfaces for its window and its toggle list.
// Qt keeps the first interface it makes for a widget: call it before anything names or
// captions them. Calling it again changes nothing.
void installAccessibleInterfaces();

} // namespace kavrena
