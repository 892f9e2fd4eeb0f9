#include "atomic_file_writer.h"

#include "model/temporary_file_name.h"
#include "unique_handle.h"
#include "wide_text.h"

#include <windows.h>

#include <aclapi.h>
#include <ntsecapi.h>

#include <algorithm>
#include <cstring>
#include <vector>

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

// The settings file's folder, with its trailing backslash, and its name.
struct TargetPath {
    explicit TargetPath(const std::wstring& path)
        : folder(path.substr(0, path.find_last_of(L'\\') + 1))
        , fileName(toUtf8(path.substr(folder.size()))) {}

    std::wstring folder;
    std::string fileName;
};

// The saving user as the system knows them: the user of the process's token.
class ThisUser {
public:
    ThisUser() {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
            return;
        const UniqueHandle ownToken(token);
        DWORD size = 0;
        known_ = GetTokenInformation(token, TokenUser, buffer_, sizeof buffer_, &size) != 0;
    }

    PSID sid() const {
        return known_ ? reinterpret_cast<const TOKEN_USER*>(buffer_)->User.Sid : nullptr;
    }

    // The last part of the user's SID, which tells the users of one computer or domain apart.
    // It only names the user's own temporary files; whose a file is, its owner tells.
    std::uint32_t number() const {
        const PSID user = sid();
        if (user == nullptr || *GetSidSubAuthorityCount(user) == 0)
            return 0;
        return *GetSidSubAuthority(user, *GetSidSubAuthorityCount(user) - 1u);
    }

private:
    alignas(TOKEN_USER) BYTE buffer_[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE]{};
    bool known_ = false;
};

// Windows refuses to rename over a read-only file, but not every implementation of its API does
// (Wine replaces it): the attribute is checked here, so the file is kept everywhere.
bool isReadOnly(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool isOwnedBy(HANDLE file, const ThisUser& user) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (user.sid() == nullptr ||
        GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                        nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    const bool same = EqualSid(user.sid(), owner) != 0;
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

// Whether the handle holds the file at that very name in the folder, as the system names it.
// Wine opens the file a link leads to whatever the flags, and shows a link to a file as a plain
// file.
bool holdsTheFileAt(HANDLE file, const std::wstring& folder, const std::wstring& name) {
    const UniqueHandle folderHandle =
        owned(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folderHandle)
        return false;
    std::wstring atTheName = finalPathOf(folderHandle.get());
    if (!atTheName.empty() && !atTheName.ends_with(L'\\'))
        atTheName += L'\\'; // a drive's root has its backslash already
    return samePath(finalPathOf(file), atTheName + name);
}

void deleteOnClose(HANDLE file) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

// A save killed before its rename leaves its file at one of the user's own names. The next save
// looks at those few names alone, never at the rest of the folder, and takes away only what is
// certainly such a leftover: a plain file with no other name that belongs to the saving user,
// and that no save holds. Every save holds its own file open for writing from making it to the
// rename, and this open shares no writing, so it fails for a file that is being written. The
// file is looked at and deleted through one handle, so it cannot be swapped for another between
// the two.
void removeLeftoverIfOurs(const std::wstring& folder, const std::wstring& name,
                          const ThisUser& user) {
    const UniqueHandle file =
        owned(CreateFileW((folder + name).c_str(), DELETE | FILE_READ_ATTRIBUTES | READ_CONTROL,
                          FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                          FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file || !GetFileInformationByHandle(file.get(), &information))
        return;
    constexpr DWORD kNotAPlainFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    if ((information.dwFileAttributes & kNotAPlainFile) != 0 || information.nNumberOfLinks != 1 ||
        !holdsTheFileAt(file.get(), folder, name) || !isOwnedBy(file.get(), user))
        return;
    deleteOnClose(file.get());
}

std::wstring nameOfUser(const std::string& fileName, const ThisUser& user, unsigned slot) {
    return toWide(temporaryFileNameOfUser(fileName, user.number(), slot));
}

void removeLeftoversOf(const TargetPath& target, const ThisUser& user) {
    for (unsigned slot = 0; slot < kTemporarySlotsOfAUser; ++slot)
        removeLeftoverIfOurs(target.folder, nameOfUser(target.fileName, user, slot), user);
}

// A new file of the program's own beside the target, open for writing by this save alone until
// it is closed: one of the user's own names first, a random one only where other files hold them
// all. It may be deleted and renamed through its handle. Others may only delete or rename it:
// once it is the settings file, another save may replace it before this handle is closed.
UniqueHandle createTemporaryBeside(const TargetPath& target, const ThisUser& user) {
    const auto create = [&](const std::wstring& name) {
        return owned(CreateFileW((target.folder + name).c_str(), GENERIC_WRITE | DELETE,
                                 FILE_SHARE_DELETE, nullptr, CREATE_NEW, kWhileWritten, nullptr));
    };
    for (unsigned slot = 0; slot < kTemporarySlotsOfAUser; ++slot) {
        UniqueHandle file = create(nameOfUser(target.fileName, user, slot));
        if (file || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    constexpr int kAttempts = 16;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        UniqueHandle file =
            create(toWide(temporaryFileName(target.fileName, GetCurrentProcessId(), randomPart())));
        if (file || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return nullptr;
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

bool setAttributes(HANDLE file, DWORD attributes) {
    FILE_BASIC_INFO basic{}; // times of zero stay as they are
    basic.FileAttributes = attributes;
    return SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic) != 0;
}

// One rename, through the handle that holds the file, so a reader sees the earlier file or the
// new one, never a part. Windows replaces no file that is open: it fails, and the earlier file
// stays as it was, while another program holds that file. Another save holds it only for the
// instant between its own rename and its close, so a refusal is tried again for a moment.
bool renameTo(HANDLE file, const std::wstring& target) {
    const std::size_t nameBytes = target.size() * sizeof(wchar_t);
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(rename->FileName, target.c_str(), nameBytes);
    constexpr int kAttempts = 20;
    constexpr DWORD kPauseMs = 5;
    for (int attempt = 1;; ++attempt) {
        if (SetFileInformationByHandle(file, FileRenameInfo, rename,
                                       static_cast<DWORD>(buffer.size())))
            return true;
        const DWORD refusal = GetLastError();
        if ((refusal != ERROR_ACCESS_DENIED && refusal != ERROR_SHARING_VIOLATION) ||
            attempt == kAttempts)
            return false;
        Sleep(kPauseMs);
    }
}

} // namespace

bool AtomicFileWriter::writeWholeFile(const std::string& path, std::span<const std::byte> bytes) {
    const std::wstring target = toWide(path);
    const DWORD earlier = GetFileAttributesW(target.c_str());
    if (isReadOnly(earlier))
        return false;
    const ThisUser user;
    const TargetPath targetPath(target);
    removeLeftoversOf(targetPath, user);
    UniqueHandle file = createTemporaryBeside(targetPath, user);
    if (!file)
        return false;
    if (!writeAll(file.get(), bytes) || !FlushFileBuffers(file.get()) ||
        !setAttributes(file.get(), attributesOfTheNewFile(earlier)) ||
        !renameTo(file.get(), target)) {
        deleteOnClose(file.get());
        return false;
    }
    // Flushed again after the rename: NTFS writes its journal, and the rename with it, when a
    // file is flushed, and so does Linux's ext4 under Wine.
    const bool durable = FlushFileBuffers(file.get()) != 0;
    return CloseHandle(file.release()) != 0 && durable;
}

} // namespace kavrena
