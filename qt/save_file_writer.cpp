#include "save_file_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>

namespace kavrena {
namespace {

// A file whose write bits are all off is read-only for everyone. Root's permission checks
// ignore the mode bits, and QSaveFile would happily replace such a file for it.
bool isReadOnlyFile(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.exists())
        return false;
    constexpr auto kAnyWriteBit =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return (info.permissions() & kAnyWriteBit) == 0;
}

// QSaveFile syncs before its rename but ignores a failed sync; a failed sync here fails the
// write, so success is never reported for bytes that may not be on disk.
bool syncToDisk(QSaveFile& file) {
    if (!file.flush())
        return false;
    return ::fsync(file.handle()) == 0;
}

// The directory that holds the file, open for as long as one save runs; other saves into the
// same directory wait for it. Without read access to the directory the save goes on alone.
class SaveDirectory {
public:
    explicit SaveDirectory(const std::string& directory)
        : descriptor_(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (descriptor_ >= 0)
            ::flock(descriptor_, LOCK_EX);
    }
    ~SaveDirectory() {
        if (descriptor_ >= 0)
            ::close(descriptor_); // and with it the lock
    }
    SaveDirectory(const SaveDirectory&) = delete;
    SaveDirectory& operator=(const SaveDirectory&) = delete;

    // QSaveFile names its file "NAME.XXXXXX" only between its link and its rename; a save killed
    // there leaves it behind. No other save is between the two while this one holds the lock.
    void removeLeftoversOf(const std::string& fileName) const {
        if (descriptor_ < 0)
            return;
        const int listing = ::dup(descriptor_);
        DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
        if (entries == nullptr) {
            if (listing >= 0)
                ::close(listing);
            return;
        }
        while (const dirent* entry = ::readdir(entries)) {
            if (isLeftoverOf(fileName, entry->d_name))
                ::unlinkat(descriptor_, entry->d_name, 0);
        }
        ::closedir(entries);
    }

    // After the rename the new file is in place; this makes its name last a power cut too.
    void sync() const {
        if (descriptor_ >= 0)
            ::fsync(descriptor_);
    }

private:
    static bool isLeftoverOf(const std::string& fileName, const char* name) {
        constexpr std::size_t kRandomPart = 6;
        const std::size_t length = std::strlen(name);
        if (length != fileName.size() + 1 + kRandomPart ||
            std::strncmp(name, fileName.c_str(), fileName.size()) != 0 ||
            name[fileName.size()] != '.')
            return false;
        for (const char* c = name + fileName.size() + 1; *c != '\0'; ++c) {
            const bool alphanumeric =
                (*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z');
            if (!alphanumeric)
                return false;
        }
        return true;
    }

    int descriptor_;
};

// Editors keep a replaced file's owner and group where they may: root always may, another user
// only the group, and only a group of their own.
void keepOwnerOf(const QString& fileName, int newFile) {
    struct stat earlier {};
    if (::stat(QFile::encodeName(fileName).constData(), &earlier) != 0)
        return;
    if (::fchown(newFile, earlier.st_uid, earlier.st_gid) == 0)
        return;
    // Not allowed to keep the group either: the new file stays the saving user's own.
    [[maybe_unused]] const int groupKept =
        ::fchown(newFile, static_cast<uid_t>(-1), earlier.st_gid);
}

} // namespace

bool SaveFileWriter::writeWholeFile(const std::string& path, std::span<const std::byte> bytes) {
    // A path Qt cannot spell (a folder name that is not UTF-8) is refused rather than written
    // somewhere else.
    const QString fileName = QFile::decodeName(QByteArray::fromStdString(path));
    if (QFile::encodeName(fileName).toStdString() != path)
        return false;
    if (isReadOnlyFile(fileName))
        return false;

    const std::size_t slash = path.rfind('/');
    const SaveDirectory directory(slash == std::string::npos ? "."
                                  : slash == 0               ? "/"
                                                             : path.substr(0, slash));
    directory.removeLeftoversOf(path.substr(slash == std::string::npos ? 0 : slash + 1));

    // Until commit() the target is untouched; a QSaveFile destroyed without it removes its
    // temporary file.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    keepOwnerOf(fileName, file.handle());
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size)
        return false;
    if (!syncToDisk(file))
        return false;
    if (!file.commit())
        return false;
    // The new file is in place whatever the directory's sync says, and reporting a failure now
    // would tell the user the earlier file is still there.
    directory.sync();
    return true;
}

} // namespace kavrena
