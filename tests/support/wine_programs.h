// Files and programs of this machine as the Windows tests reach them under Wine.
#pragma once

#include <windows.h>

#include <string>

namespace kavrena::testing {

// A path of this machine as Wine's drive Z: shows it.
inline std::wstring onDriveZ(const std::string& unixPath) {
    std::wstring path = L"Z:";
    for (const char c : unixPath)
        path.push_back(c == '/' ? L'\\' : static_cast<wchar_t>(c));
    return path;
}

// Starts a program without a console: Wine's console host would outlive it holding the test's
// output open, and ctest would wait for it. Null handles when it did not start, with the
// reason in GetLastError. Wine refused a start once, in a test that kills one program after
// another while a second Wine prefix was being made beside it: a refused start is tried again
// a few times before it counts.
inline PROCESS_INFORMATION startProgram(std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                           nullptr, nullptr, &startup, &process)) {
            CloseHandle(process.hThread);
            process.hThread = nullptr;
            return process;
        }
        const DWORD refusal = GetLastError();
        Sleep(200);
        SetLastError(refusal);
    }
    return {};
}

// Runs a program to its end, for up to 30 seconds; its exit code, or -1 when it did not run.
inline int runProgram(const std::wstring& commandLine) {
    const PROCESS_INFORMATION process = startProgram(commandLine);
    if (process.hProcess == nullptr)
        return -1;
    WaitForSingleObject(process.hProcess, 30'000);
    DWORD exitCode = static_cast<DWORD>(-1);
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}

} // namespace kavrena::testing
