#include "posix/atomic_file_writer.h"

#include "model/generate_command.h"
#include "model/in_memory_toggle_list.h"
#include "support/default_rows.h"
#include "support/extended_attributes.h"
#include "support/recording_services.h"
#include "support/scratch_directory.h"

#include <gmock/gmock.h>

#include "model/temporary_file_name.h"
#include "posix/opened_directory.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace kavrena::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

class AtomicFileWriterOnDisk : public ::testing::Test {
protected:
    bool write(const std::string& content) {
        return AtomicFileWriter().writeWholeFile(target.string(), asBytes(content));
    }

    ScratchDirectory scratch;
    fs::path target = scratch.path() / "WeeWindowListSetting.plist";
    const std::string earlier = std::string(10'000, 'e') + "\n";
    const std::string document = defaultDocument();
};

TEST_F(AtomicFileWriterOnDisk, CreatesTheFileWithNormalPermissions) {
    const mode_t mask = umask(022);
    EXPECT_TRUE(write(document));
    umask(mask);
    EXPECT_EQ(readFile(target), document);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0644));
    EXPECT_THAT(scratch.entries(), ElementsAre("WeeWindowListSetting.plist"));
}

TEST_F(AtomicFileWriterOnDisk, ReplacesALongerEarlierFileWholeAndKeepsItsPermissions) {
    writeFile(target, earlier);
    fs::permissions(target, fs::perms(0640));
    EXPECT_TRUE(write(document));
    EXPECT_EQ(readFile(target), document);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
    EXPECT_THAT(scratch.entries(), ElementsAre("WeeWindowListSetting.plist"));
}

// Holds for root too, whose own permission checks ignore the mode bits.
TEST_F(AtomicFileWriterOnDisk, ReadOnlyEarlierFileFailsAndKeepsItsContent) {
    writeFile(target, earlier);
    fs::permissions(target, fs::perms(0444));
    EXPECT_FALSE(write(document));
    EXPECT_EQ(readFile(target), earlier);
    EXPECT_THAT(scratch.entries(), ElementsAre("WeeWindowListSetting.plist"));
}

TEST_F(AtomicFileWriterOnDisk, MissingDirectoryFails) {
    target = scratch.path() / "gone" / "WeeWindowListSetting.plist";
    EXPECT_FALSE(write(document));
    EXPECT_THAT(scratch.entries(), ::testing::IsEmpty());
}

TEST_F(AtomicFileWriterOnDisk, DirectoryThatIsAFileFails) {
    writeFile(scratch.path() / "notadir", earlier);
    target = scratch.path() / "notadir" / "WeeWindowListSetting.plist";
    EXPECT_FALSE(write(document));
    EXPECT_EQ(readFile(scratch.path() / "notadir"), earlier);
}

// Root ignores a directory's mode bits, so the attempt runs as an unprivileged user.
TEST_F(AtomicFileWriterOnDisk, UnwritableDirectoryFailsAndKeepsTheEarlierFile) {
    writeFile(target, earlier);
    fs::permissions(target, fs::perms(0666));
    fs::permissions(scratch.path(), fs::perms(0555));
    const int status = runInChild([&] {
        if (geteuid() == 0 && setuid(65534) != 0)
            return 3;
        return write(document) ? 1 : 0;
    });
    fs::permissions(scratch.path(), fs::perms(0700));
    EXPECT_EQ(status, 0) << "1: the write succeeded; 3: could not drop root";
    EXPECT_EQ(readFile(target), earlier);
    EXPECT_THAT(scratch.entries(), ElementsAre("WeeWindowListSetting.plist"));
}

// A full disk: the file-size limit makes the write fail part-way, as ENOSPC would.
TEST_F(AtomicFileWriterOnDisk, FullDiskKeepsTheEarlierFileAndLeavesNoTemporaryFile) {
    writeFile(target, earlier);
    const int status = runInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 3;
        return write(document) ? 1 : 0;
    });
    EXPECT_EQ(status, 0) << "1: the write succeeded; 3: no limit";
    EXPECT_EQ(readFile(target), earlier);
    EXPECT_THAT(scratch.entries(), ElementsAre("WeeWindowListSetting.plist"));
}

// An ordinary user saves over their own file of a second group of theirs: 0 when the new file
// has that group, as editors keep it.
int groupKeptByItsOwner(const fs::path& folder, gid_t group) {
    const fs::path file = folder / "WeeWindowListSetting.plist";
    writeFile(file, "earlier");
    if (::chown(file.c_str(), static_cast<uid_t>(-1), group) != 0)
        return 2;
    if (!AtomicFileWriter().writeWholeFile(file.string(), asBytes("new")))
        return 3;
    struct stat replaced {};
    if (::stat(file.c_str(), &replaced) != 0)
        return 4;
    return replaced.st_gid == group ? 0 : 1;
}

// A second group of this user's, beside the one new files get.
std::optional<gid_t> secondGroupOfThisUser() {
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<std::size_t>(
        std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    for (const gid_t group : groups) {
        if (group != ::getegid())
            return group;
    }
    return std::nullopt;
}

// A replaced file keeps its group, any group of its owner's, and root keeps another user's file
// as that user's, as editors do. As root both are tried, the first by an ordinary user who
// belongs to a second group; as an ordinary user the first, where the user has a second group.
TEST_F(AtomicFileWriterOnDisk, ReplacedFileKeepsItsOwnerAndGroup) {
    constexpr uid_t kOtherUser = 65534;
    constexpr gid_t kAdm = 4;
    if (geteuid() != 0) {
        const auto group = secondGroupOfThisUser();
        if (!group)
            GTEST_SKIP() << "this user belongs to one group alone, which every new file gets";
        EXPECT_EQ(groupKeptByItsOwner(scratch.path(), *group), 0);
        return;
    }
    fs::permissions(scratch.path(), fs::perms(0755));
    const fs::path users = scratch.path() / "users";
    fs::create_directory(users);
    ASSERT_EQ(::chown(users.c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_EQ(runInChild([&] {
                  const gid_t second = kAdm;
                  if (::setgroups(1, &second) != 0 || ::setgid(kOtherUser) != 0 ||
                      ::setuid(kOtherUser) != 0)
                      return 5;
                  return groupKeptByItsOwner(users, kAdm);
              }),
              0)
        << "1: the group was lost; 2 to 5: the case could not be set up";

    writeFile(target, earlier);
    ASSERT_EQ(::chown(target.c_str(), kOtherUser, kAdm), 0);
    EXPECT_TRUE(write(document));
    struct stat replaced {};
    ASSERT_EQ(::stat(target.c_str(), &replaced), 0);
    EXPECT_EQ(replaced.st_uid, kOtherUser);
    EXPECT_EQ(replaced.st_gid, kAdm);
    EXPECT_EQ(readFile(target), document);
}

// A folder whose name is not UTF-8, as Linux allows: the file is written there all the same.
TEST_F(AtomicFileWriterOnDisk, WritesIntoAFolderWhoseNameIsNotUtf8) {
    const fs::path folder = scratch.path() / "bad\xff dir";
    fs::create_directory(folder);
    const fs::path inFolder = folder / "WeeWindowListSetting.plist";
    EXPECT_TRUE(AtomicFileWriter().writeWholeFile(inFolder.string(), asBytes(document)));
    EXPECT_EQ(readFile(inFolder), document);
    EXPECT_THAT(scratch.entries(), ElementsAre("bad\xff dir"));
}

// The replaced file keeps what cp -p and editors keep: ACL entries and user attributes.
TEST_F(AtomicFileWriterOnDisk, ReplacedFileKeepsItsAclAndExtendedAttributes) {
    writeFile(target, earlier);
    const std::string acl = aclGivingUser1000ReadWrite();
    ASSERT_EQ(::setxattr(target.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0)
        << "the file system takes no ACL";
    ASSERT_EQ(::setxattr(target.c_str(), "user.origin", "phone", 5, 0), 0);
    ASSERT_EQ(::setxattr(target.c_str(), "user.empty", "", 0, 0), 0);

    EXPECT_TRUE(write(document));
    EXPECT_EQ(readFile(target), document);
    EXPECT_EQ(attribute(target, "system.posix_acl_access"), acl);
    EXPECT_EQ(attribute(target, "user.origin"), "phone");
    EXPECT_EQ(::getxattr(target.c_str(), "user.empty", nullptr, 0), 0);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0664)) << "the mask is the group's";
}

// The program's folder is opened at start: renamed, it still gets the file; a new folder that
// took its old name never does; removed, the save fails.
TEST_F(AtomicFileWriterOnDisk, RunDirectoryIsTheFolderOpenedAtStartWhereverItHasGone) {
    const fs::path started = scratch.path() / "kavrena-1.4";
    const fs::path renamed = scratch.path() / "kavrena-old";
    fs::create_directory(started);
    const OpenedDirectory runDirectory(started.string());
    AtomicFileWriter writer(runDirectory);
    const std::string path = (started / "WeeWindowListSetting.plist").string();

    fs::rename(started, renamed);
    EXPECT_TRUE(writer.writeWholeFile(path, asBytes(document)));
    EXPECT_EQ(readFile(renamed / "WeeWindowListSetting.plist"), document);

    fs::create_directory(started);
    writeFile(started / "WeeWindowListSetting.plist", earlier);
    EXPECT_TRUE(writer.writeWholeFile(path, asBytes(document)));
    EXPECT_EQ(readFile(started / "WeeWindowListSetting.plist"), earlier);

    fs::remove_all(renamed);
    EXPECT_FALSE(writer.writeWholeFile(path, asBytes(document)));
    EXPECT_EQ(readFile(started / "WeeWindowListSetting.plist"), earlier);
    EXPECT_THAT(scratch.entries(), ElementsAre("kavrena-1.4"));
}

// Another process holds the folder's lock for 30 s: the save waits about a second for it, then
// goes on without it.
TEST_F(AtomicFileWriterOnDisk, ALockHeldElsewhereDelaysTheSaveByAboutASecondAtMost) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const int folder = ::open(scratch.path().c_str(), O_RDONLY | O_DIRECTORY);
        const bool locked = folder >= 0 && ::flock(folder, LOCK_EX) == 0;
        [[maybe_unused]] const ssize_t said = ::write(ready[1], locked ? "y" : "n", 1);
        ::sleep(30);
        ::_exit(0);
    }
    char locked = 'n';
    ASSERT_EQ(::read(ready[0], &locked, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(locked, 'y');

    const auto started = std::chrono::steady_clock::now();
    const bool written = write(document);
    const auto waited = std::chrono::steady_clock::now() - started;
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(written);
    EXPECT_LT(waited, std::chrono::seconds(2));
    EXPECT_EQ(readFile(target), document);
}

// Where a killed save of this user leaves its file: one of the user's own names.
std::string leftoverName(std::string_view of = "WeeWindowListSetting.plist", unsigned slot = 1) {
    return temporaryFileNameOfUser(of, ::geteuid(), slot);
}

// The user's own link is followed: the file is replaced where it leads, and the save's
// temporary file, the clean-up and the folder's sync happen there too.
TEST_F(AtomicFileWriterOnDisk, TheUsersOwnLinkIsFollowedIntoItsFolder) {
    const fs::path phone = scratch.path() / "phone";
    fs::create_directory(phone);
    fs::create_directory(scratch.path() / "program");
    writeFile(phone / "real.plist", earlier);
    writeFile(phone / leftoverName("real.plist"), "left over");
    fs::create_symlink("../phone/real.plist",
                       scratch.path() / "program" / "WeeWindowListSetting.plist");

    target = scratch.path() / "program" / "WeeWindowListSetting.plist";
    EXPECT_TRUE(write(document));
    EXPECT_EQ(readFile(phone / "real.plist"), document);
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_THAT(ScratchDirectory::entriesOf(phone), ElementsAre("real.plist"));
}

// A file at one of the user's own names is a leftover only when no save holds its lock and it has
// no other name: the file of a save still writing (locked here as a save locks its own) and a
// second name of a person's file are kept; dead ones go, one that its owner may only write
// included.
TEST_F(AtomicFileWriterOnDisk, TakesAwayOnlyLeftoversThatNoSaveHolds) {
    const fs::path live = scratch.path() / leftoverName("WeeWindowListSetting.plist", 0);
    writeFile(live, "being written");
    for (const unsigned slot : {1u, 2u})
        writeFile(scratch.path() / leftoverName("WeeWindowListSetting.plist", slot), "left over");
    fs::permissions(scratch.path() / leftoverName("WeeWindowListSetting.plist", 2),
                    fs::perms::owner_write);
    const fs::path linked = scratch.path() / leftoverName("WeeWindowListSetting.plist", 3);
    writeFile(scratch.path() / "notes", "a person's");
    fs::create_hard_link(scratch.path() / "notes", linked);
    const int held = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    EXPECT_TRUE(write(document));
    ::close(held);
    EXPECT_EQ(readFile(target), document);
    EXPECT_EQ(readFile(live), "being written");
    EXPECT_EQ(readFile(linked), "a person's");
    EXPECT_THAT(scratch.entries(), ElementsAre(live.filename().string(), linked.filename().string(),
                                               "WeeWindowListSetting.plist", "notes"));
}

// Root saving into a sticky folder that anyone may write, like /tmp, where another user planted
// the names: nothing outside the folder is written or created, and the other user's file of the
// program's own temporary form is kept.
class SaveAsRootInASharedFolder : public AtomicFileWriterOnDisk {
protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can act as another user's victim here";
        fs::create_directory(shared);
        fs::permissions(shared, fs::perms(01777));
        fs::create_directory(rootOnly);
        fs::permissions(rootOnly, fs::perms(0700));
        writeFile(rootOnly / "secret", earlier);
        target = shared / "WeeWindowListSetting.plist";
    }

    void plantLink(const fs::path& to) const {
        fs::create_symlink(to, target);
        ASSERT_EQ(::lchown(target.c_str(), kOtherUser, kOtherUser), 0);
    }

    static constexpr uid_t kOtherUser = 65534;
    fs::path shared = scratch.path() / "shared";
    fs::path rootOnly = scratch.path() / "root-only";
};

TEST_F(SaveAsRootInASharedFolder, APlantedLinkIsNeverWrittenThrough) {
    for (const char* planted : {"secret", "new-file"}) {
        SCOPED_TRACE(planted);
        fs::remove(target);
        plantLink(rootOnly / planted);
        EXPECT_FALSE(write(document)) << "the failure box, the link left as it is";
        EXPECT_TRUE(fs::is_symlink(target));
        EXPECT_EQ(readFile(rootOnly / "secret"), earlier);
        EXPECT_THAT(ScratchDirectory::entriesOf(rootOnly), ElementsAre("secret"));
        EXPECT_THAT(ScratchDirectory::entriesOf(shared), ElementsAre("WeeWindowListSetting.plist"));
    }
}

// Another user who takes root's own names, one or all of them, neither loses those files nor
// stops root's save.
TEST_F(SaveAsRootInASharedFolder, AnotherUsersFilesAtRootsOwnNamesAreKept) {
    for (const unsigned taken : {1u, kTemporarySlotsOfAUser}) {
        SCOPED_TRACE(std::to_string(taken) + " of root's names taken");
        std::vector<std::string> expected = {"WeeWindowListSetting.plist"};
        for (unsigned slot = 0; slot < taken; ++slot) {
            const fs::path theirs = shared / leftoverName("WeeWindowListSetting.plist", slot);
            writeFile(theirs, "theirs");
            ASSERT_EQ(::chown(theirs.c_str(), kOtherUser, kOtherUser), 0);
            expected.push_back(theirs.filename().string());
        }
        std::ranges::sort(expected);
        EXPECT_TRUE(write(document));
        EXPECT_TRUE(write(document));
        EXPECT_EQ(readFile(shared / leftoverName("WeeWindowListSetting.plist", 0)), "theirs");
        EXPECT_EQ(readFile(target), document);
        EXPECT_EQ(ScratchDirectory::entriesOf(shared), expected);
    }
}

TEST(GenerateIntoRealDirectory, WritesTheDefaultDocumentIntoADirectoryWithChineseAndBlank) {
    ScratchDirectory scratch;
    const fs::path runDirectory = scratch.path() / "测试 目录";
    fs::create_directory(runDirectory);
    writeFile(runDirectory / "WeeWindowListSetting.plist", std::string(50'000, 'x'));

    InMemoryToggleList rows;
    fillDefaultRows(rows);
    AtomicFileWriter writer;
    RecordingBox box;
    GenerateCommand(rows, writer, box, {runDirectory.string(), '/'}).execute();

    EXPECT_EQ(readFile(runDirectory / "WeeWindowListSetting.plist"),
              GenerateCommand::buildDocument(rows).toText());
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, GenerateCommand::kSuccessMessage);
}

TEST(GenerateIntoRealDirectory, ReportsFailureForAMissingDirectory) {
    ScratchDirectory scratch;
    InMemoryToggleList rows;
    AtomicFileWriter writer;
    RecordingBox box;
    GenerateCommand(rows, writer, box, {(scratch.path() / "gone").string(), '/'}).execute();
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, GenerateCommand::kFailureMessage);
}

} // namespace
} // namespace kavrena::testing
