#pragma once

namespace kavrena {

// Makes the application's font the desktop's user-interface family at the height the window's
// places were drawn for, and keeps that height when a platform theme sets the font later.
// Called once the application exists, before any window is made.
void useInterfaceFontAtLayoutHeight();

} // namespace kavrena
