// Where the running program lives; the settings file is written beside it.
#include "model/generate_command.h"
#include "model/platform_services.h"

#include <QCoreApplication>

#include <unistd.h>

#include <string>

namespace kavrena {

// The path as the bytes the system gives, whatever they are: a folder's name need not be UTF-8.
// Where the system says nothing, Qt's own answer. Needs the QCoreApplication to exist.
RunDirectory runDirectoryOfThisProgram() {
    std::string executable(4096, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", executable.data(), executable.size());
        if (length < 0) {
            return runDirectoryFromExecutablePath(
                QCoreApplication::applicationFilePath().toStdString(), '/');
        }
        if (static_cast<std::size_t>(length) < executable.size()) {
            executable.resize(static_cast<std::size_t>(length));
            break;
        }
        executable.resize(executable.size() * 2);
    }
    return runDirectoryFromExecutablePath(executable, '/');
}

} // namespace kavrena
