#pragma once

namespace kavrena {

// Makes the application's font the desktop's user-interface family at the height the window's
// places were drawn for. Called once the application exists, before any window is made.
void useInterfaceFontAtLayoutHeight();

} // namespace kavrena
