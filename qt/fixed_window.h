// A top-level window of fixed size and place, as far as the window manager lets it be one.
#pragma once

class QWidget;

namespace kavrena {

// Asks the window manager to offer moving and closing alone, and undoes at once any
// minimising, maximising or full screen that a window manager applies all the same, so that
// the window stays where it was at its own size. Creates the native window if there is none.
void keepWindowFixed(QWidget& window);

// Whether the window is in none of those states.
bool isInNormalState(const QWidget& window);

} // namespace kavrena
