#include "atomic_file_writer.h"

#include "model/temporary_file_name.h"
#include "unique_handle.h"
#include "wide_text.h"

#include <windows.h>

#include <aclapi.h>
#include <ntsecapi.h>

#include <algorithm>

namespace kavrena {
namespace {

// A save's own file is hidden while it is written, so Explorer does not show it. That is no mark
// the clean-up relies on: Wine makes a file first and gives it its attributes after, so a save
// killed inside CreateFileW leaves an unhidden one. The file takes the settings file's own
// attributes before the rename, so the settings file never carries this one, not even for an
// instant.
constexpr DWORD kWhileWritten = FILE_ATTRIBUTE_HIDDEN;

// What the settings file keeps of the attributes the user gave the earlier one. A new file has
// normal attributes.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

DWORD attributesOfTheNewFile(DWORD earlier) {
    if (earlier == INVALID_FILE_ATTRIBUTES || (earlier & kKeptAttributes) == 0)
        return FILE_ATTRIBUTE_NORMAL;
    return earlier & kKeptAttributes;
}

std::uint64_t randomPart() {
    std::uint64_t random = 0;
    if (RtlGenRandom(&random, sizeof random))
        return random;
    // The name need only be hard to guess: it is created exclusively anyway.
    return GetTickCount64() * 0x9E3779B97F4A7C15u;
}

// The folder part of a path, with its trailing backslash.
std::wstring folderOf(const std::wstring& path) {
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

// A new file of the program's own beside the target, opened for this program alone.
UniqueHandle createTemporaryBeside(const std::wstring& target, std::wstring& temporary) {
    const std::string fileName = toUtf8(target.substr(folderOf(target).size()));
    constexpr int kAttempts = 16;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        temporary = folderOf(target) +
                    toWide(temporaryFileName(fileName, GetCurrentProcessId(), randomPart()));
        UniqueHandle file = owned(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                                              CREATE_NEW, kWhileWritten, nullptr));
        if (file || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return nullptr;
}

// Windows refuses to rename over a read-only file, but not every implementation of its API does
// (Wine replaces it): the attribute is checked here, so the file is kept everywhere.
bool isReadOnly(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool isRunning(DWORD process) {
    if (process == GetCurrentProcessId())
        return false; // this process saves one file at a time
    const UniqueHandle handle(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process));
    if (!handle)
        return GetLastError() != ERROR_INVALID_PARAMETER; // no such process
    DWORD exitCode = 0;
    return GetExitCodeProcess(handle.get(), &exitCode) == 0 || exitCode == STILL_ACTIVE;
}

bool isOwnedByThisUser(HANDLE file) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                        nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    bool same = false;
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        const UniqueHandle ownToken(token);
        alignas(TOKEN_USER) BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
        DWORD size = 0;
        if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size))
            same = EqualSid(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, owner) != 0;
    }
    LocalFree(descriptor);
    return same;
}

// The path the system gives for what the handle holds, links followed.
std::wstring finalPathOf(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);
    }
}

bool samePath(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// A save killed before its rename leaves its temporary file behind. The next save takes away
// such a file only when it is certainly one: its name has the program's exact form, it is a
// plain file with no other name, it belongs to the saving user, and the process that made it
// has ended. It is looked at and deleted through one handle, so it cannot be swapped for another
// file between the two. Wine opens the file a link leads to whatever the flags, and shows a
// link to a file as a plain file: the handle must hold the file at that very name, in the
// folder as the system names it.
void removeLeftoverIfOurs(const std::wstring& folder, const std::wstring& name) {
    const UniqueHandle file =
        owned(CreateFileW((folder + name).c_str(), DELETE | FILE_READ_ATTRIBUTES | READ_CONTROL,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    const UniqueHandle folderHandle =
        owned(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file || !folderHandle || !GetFileInformationByHandle(file.get(), &information))
        return;
    constexpr DWORD kNotAPlainFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    std::wstring atTheName = finalPathOf(folderHandle.get());
    if (!atTheName.empty() && !atTheName.ends_with(L'\\'))
        atTheName += L'\\'; // a drive's root has its backslash already
    atTheName += name;
    if ((information.dwFileAttributes & kNotAPlainFile) != 0 || information.nNumberOfLinks != 1 ||
        !samePath(finalPathOf(file.get()), atTheName) || !isOwnedByThisUser(file.get()))
        return;
    FILE_DISPOSITION_INFO disposition{TRUE};
    SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition);
}

void removeLeftoversOf(const std::wstring& target) {
    const std::wstring folder = folderOf(target);
    const std::string fileName = toUtf8(target.substr(folder.size()));
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(
        (folder + L"." + target.substr(folder.size()) + L".kavrena-*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const auto process = processOfTemporaryFile(fileName, toUtf8(found.cFileName));
        if (process && !isRunning(*process))
            removeLeftoverIfOurs(folder, found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

bool writeAll(HANDLE file, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes = bytes.subspan(written);
    }
    return true;
}

} // namespace

bool AtomicFileWriter::writeWholeFile(const std::string& path, std::span<const std::byte> bytes) {
    const std::wstring target = toWide(path);
    const DWORD earlier = GetFileAttributesW(target.c_str());
    if (isReadOnly(earlier))
        return false;
    removeLeftoversOf(target);
    std::wstring temporary;
    UniqueHandle file = createTemporaryBeside(target, temporary);
    if (!file)
        return false;
    const bool onDisk = writeAll(file.get(), bytes) && FlushFileBuffers(file.get());
    const bool closed = CloseHandle(file.release()) != 0;

    // One rename, so a reader sees the earlier file or the new one, never a part. It fails, and
    // the earlier file stays as it was, when another program holds that file open without
    // letting it be deleted. ReplaceFileW is no single rename everywhere.
    if (!onDisk || !closed ||
        !SetFileAttributesW(temporary.c_str(), attributesOfTheNewFile(earlier)) ||
        MoveFileExW(temporary.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace kavrena
