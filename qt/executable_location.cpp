// Where the running program lives; the settings file is written beside it.
#include "model/generate_command.h"
#include "model/platform_services.h"

#include <QCoreApplication>
#include <QDir>

namespace kavrena {

// Needs the QCoreApplication to exist.
RunDirectory runDirectoryOfThisProgram() {
    return runDirectoryFromExecutablePath(QCoreApplication::applicationFilePath().toStdString(),
                                          '/');
}

} // namespace kavrena
