#include "atomic_file_writer.h"

#include "file_attributes.h"
#include "model/temporary_file_name.h"
#include "save_target.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <optional>
#include <thread>

namespace kavrena {
namespace {

using std::chrono::steady_clock;

// Waits for the folder's lock for at most the patience given: another copy of the program
// stuck in its save, or anyone else holding the lock, never freezes the window. Two saves that
// run at once still never mix their bytes: each renames a whole file of its own.
bool lockWithin(int folder, std::chrono::milliseconds patience) {
    constexpr std::chrono::milliseconds kPoll{20};
    const auto deadline = steady_clock::now() + patience;
    for (;;) {
        if (::flock(folder, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK || steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kPoll);
    }
}

bool isSameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name in the folder, never followed as a link, holds that very file.
bool nameHolds(int directory, const std::string& name, const struct stat& file) {
    struct stat atName {};
    return ::fstatat(directory, name.c_str(), &atName, AT_SYMLINK_NOFOLLOW) == 0 &&
           isSameFile(atName, file);
}

// A save killed before its rename leaves its file at one of the user's own names. The next save
// looks at those few names alone, never at the rest of the folder, and takes away only what is
// certainly such a leftover: a plain file with no other name that belongs to the saving user
// and whose lock it can take. Every save holds the lock of its own file from making it to the
// rename, whether or not it got the folder's lock, so a file that is locked is being written.
// Once locked, the file is looked up at its name again: its save may have renamed it and
// ended meanwhile, and another save may have made a new file under that name.
void removeLeftoversOf(const std::string& fileName, int directory) {
    for (unsigned slot = 0; slot < kTemporarySlotsOfAUser; ++slot) {
        const std::string name = temporaryFileNameOfUser(fileName, ::geteuid(), slot);
        struct stat atName {};
        if (::fstatat(directory, name.c_str(), &atName, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(atName.st_mode) || atName.st_uid != ::geteuid())
            continue;
        // Opened only to be locked; a file its owner may not read is opened for writing, which
        // changes nothing without O_TRUNC.
        constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        FileDescriptor leftover(::openat(directory, name.c_str(), O_RDONLY | kFlags));
        if (!leftover.isOpen() && errno == EACCES)
            leftover = FileDescriptor(::openat(directory, name.c_str(), O_WRONLY | kFlags));
        struct stat opened {};
        if (!leftover.isOpen() || ::flock(leftover.get(), LOCK_EX | LOCK_NB) != 0 ||
            ::fstat(leftover.get(), &opened) != 0 || !isSameFile(opened, atName) ||
            opened.st_nlink != 1 || !nameHolds(directory, name, opened))
            continue;
        ::unlinkat(directory, name.c_str(), 0);
    }
}

std::uint64_t randomPart() {
    std::uint64_t random = 0;
    if (::getrandom(&random, sizeof random, GRND_NONBLOCK) == sizeof random)
        return random;
    // Early in boot: the name need only be hard to guess, as it is created exclusively anyway.
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_nsec) * 0x9E3779B97F4A7C15u ^
           static_cast<std::uint64_t>(now.tv_sec);
}

// The save's own file beside the target: created here, never one that was there before.
class TemporaryFile {
public:
    // One of the user's own names first; a random one only where others' files hold them all.
    TemporaryFile(int directory, const std::string& target)
        : directory_(directory) {
        for (unsigned slot = 0; slot < kTemporarySlotsOfAUser; ++slot) {
            if (create(temporaryFileNameOfUser(target, ::geteuid(), slot)) || errno != EEXIST)
                return;
        }
        constexpr int kAttempts = 16;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const auto process = static_cast<std::uint32_t>(::getpid());
            if (create(temporaryFileName(target, process, randomPart())) || errno != EEXIST)
                return;
        }
    }
    // A save that failed takes its own file away, and nothing else; the lock goes only after.
    ~TemporaryFile() {
        if (file_.isOpen() && !renamed_)
            ::unlinkat(directory_, name_.c_str(), 0);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool isOpen() const { return file_.isOpen(); }
    int descriptor() const { return file_.get(); }

    bool writeAll(std::span<const std::byte> bytes) const {
        while (!bytes.empty()) {
            const ssize_t written = ::write(file_.get(), bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            bytes = bytes.subspan(static_cast<std::size_t>(written));
        }
        return true;
    }

    bool renameTo(const std::string& target) {
        renamed_ = ::renameat(directory_, name_.c_str(), directory_, target.c_str()) == 0;
        return renamed_;
    }

    bool close() { return file_.close(); }

private:
    // The file is locked as soon as it is made. A clean-up may have found it in the instant
    // between and holds its lock, or has taken it away already (it has no name left): it is
    // then left to that clean-up. Where the file system has no locks, no clean-up takes any file.
    bool create(std::string name) {
        name_ = std::move(name);
        file_ = FileDescriptor(::openat(
            directory_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file_.isOpen())
            return false;
        const bool heldByACleanUp =
            ::flock(file_.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        struct stat made {};
        if (!heldByACleanUp && (::fstat(file_.get(), &made) != 0 || made.st_nlink > 0))
            return true;
        file_.close();
        errno = EEXIST;
        return false;
    }

    int directory_;
    std::string name_;
    FileDescriptor file_;
    bool renamed_ = false;
};

// What is at the target's name is replaced only when it is a plain file that someone may
// write: not a folder, a device or a pipe, and not a read-only file, which root's own checks
// would let through.
bool isReplaceable(const struct stat& earlier) {
    return S_ISREG(earlier.st_mode) && (earlier.st_mode & 0222) != 0;
}

// Whether the name holds what the save found there at its start: the earlier file, or nothing.
// What someone put at the name meanwhile is not replaced by a file that carries the attributes
// of another.
bool nameStillHolds(const SaveTarget& target) {
    if (target.existing)
        return nameHolds(target.directory.get(), target.name, target.existing->status);
    struct stat now {};
    return ::fstatat(target.directory.get(), target.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 &&
           errno == ENOENT;
}

bool saveInto(SaveTarget& target, std::span<const std::byte> bytes) {
    const int directory = target.directory.get();
    // Read access lets the save lock and sync the folder; a folder the user may write but not
    // read (mode 0300) gets neither, and its file system is synced instead.
    FileDescriptor listing(::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listing.isOpen() && lockWithin(listing.get(), AtomicFileWriter::kLockPatience) &&
        !lookAgainAtEarlierFile(target))
        return false;
    // Safe with or without the folder's lock: it takes only files that no save holds.
    removeLeftoversOf(target.name, directory);
    if (target.existing && !isReplaceable(target.existing->status))
        return false;

    TemporaryFile file(directory, target.name);
    if (!file.isOpen())
        return false;
    if (target.existing)
        keepAttributesOf(target.existing->descriptor.get(), target.existing->status,
                         file.descriptor());
    if (!file.writeAll(bytes) || ::fsync(file.descriptor()) != 0)
        return false;
    if (!nameStillHolds(target) || !file.renameTo(target.name))
        return false;
    // The new file is in place; only once its name is on disk too may the user hear so.
    const bool durable =
        listing.isOpen() ? ::fsync(listing.get()) == 0 : ::syncfs(file.descriptor()) == 0;
    return file.close() && durable;
}

} // namespace

bool AtomicFileWriter::writeWholeFile(const std::string& path, std::span<const std::byte> bytes) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);

    FileDescriptor openedNow;
    int directory = -1;
    if (runDirectory_ != nullptr && folder == runDirectory_->path()) {
        directory = runDirectory_->descriptor();
    } else {
        openedNow = FileDescriptor(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        directory = openedNow.get();
    }
    if (directory < 0 || name.empty())
        return false;
    auto target = resolveSaveTarget(directory, name);
    return target && saveInto(*target, bytes);
}

} // namespace kavrena
