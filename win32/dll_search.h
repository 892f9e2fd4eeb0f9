// Where the program looks for the DLLs it and the common controls load while it runs.
#pragma once

namespace kavrena {

// A portable program runs from folders where other downloads land: DLLs loaded from here on
// are looked for in the system's folder alone. Called first thing, before anything loads one.
void loadDllsFromTheSystemFolderOnly();

} // namespace kavrena
