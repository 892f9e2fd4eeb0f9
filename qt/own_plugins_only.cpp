#include "own_plugins_only.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace kavrena {

// Qt adds the program's folder to its plugin folders while the QApplication is made, too late
// to take it out before the platform and its theme are loaded. What Qt does keep is the changes
// made before that: every folder taken out of the list then stays out. So the folder is put in
// first, through QT_PLUGIN_PATH, to be taken out, and the user's own QT_PLUGIN_PATH is given
// back at once.
// The folder as Qt names it when it adds it: the real path of the program's folder.
void loadPluginsOnlyFromQtsOwnFolders() {
    const QString folder =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).canonicalPath();
    if (folder.isEmpty())
        return;
    const bool userSetPath = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
    const QByteArray userPath = qgetenv("QT_PLUGIN_PATH");
    // A folder the user names is theirs to name, the program's own among them.
    for (const QByteArray& named : userPath.split(':')) {
        if (!named.isEmpty() && QDir(QString::fromLocal8Bit(named)).canonicalPath() == folder)
            return;
    }

    qputenv("QT_PLUGIN_PATH", QFile::encodeName(folder) + (userSetPath ? ':' + userPath : ""));
    QStringList folders = QCoreApplication::libraryPaths();
    folders.removeAll(folder);
    QCoreApplication::setLibraryPaths(folders);
    if (userSetPath)
        qputenv("QT_PLUGIN_PATH", userPath);
    else
        qunsetenv("QT_PLUGIN_PATH");
}

} // namespace kavrena
