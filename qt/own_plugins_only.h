// Qt looks for plugins (platforms, themes, styles, image formats, icon engines, input methods)
// in the program's own folder too, and reads a qt.conf there that may name any other folder.
// A folder others can write, such as /tmp, a shared group folder or a stick mounted for
// everyone, would then run their code inside the program, as root too.
#pragma once

namespace kavrena {

// Leaves the folder that holds the program out of Qt's plugin folders. Called before the
// QApplication is made. Qt's own plugin folder and those the user names
// in QT_PLUGIN_PATH stay. A qt.conf beside the program has no effect: the program carries its
// own (see qt.conf in this folder), which Qt reads first.
void loadPluginsOnlyFromQtsOwnFolders();

} // namespace kavrena
