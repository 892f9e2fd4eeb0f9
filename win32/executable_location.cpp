// Where the running program lives; the settings file is written beside it.
#include "model/generate_command.h"
#include "model/platform_services.h"
#include "wide_text.h"

#include <windows.h>

namespace kavrena {

// The directory in UTF-8, without a trailing backslash ("C:" for a program in a drive's root).
RunDirectory runDirectoryOfThisProgram() {
    // GetModuleFileNameW cuts a path that does not fit and says so only by filling the buffer:
    // grow it until the whole path fits, however long.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {".", '\\'};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return runDirectoryFromExecutablePath(toUtf8(path), '\\');
}

} // namespace kavrena
