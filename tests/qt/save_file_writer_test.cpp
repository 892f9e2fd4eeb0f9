/*
 * Checks SaveFileWriter::writeWholeFile against a real scratch directory: content, permissions,
 * owner and group, and that no stray entry is left beside the target. A read-only file, a missing
 * or non-directory parent, an unwritable directory and a file-size limit standing in for a full
 * disk must each return false and leave any earlier file exactly as it was. Cases that need
 * another user or a resource limit run the write inside runInChild, and the lambda's return of 0,
 * 1 or 3 tells the outcomes apart. The last two tests drive GenerateCommand end to end and check
 * the single message box it shows.
 */
#include "qt/save_file_writer.h"

#include "model/generate_command.h"
#include "model/in_memory_toggle_list.h"
#include "support/default_rows.h"
#include "support/recording_services.h"
#include "support/scratch_directory.h"

#include <gmock/gmock.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavrena::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

class SaveFileWriterOnDisk : public ::testing::Test {
protected:
    bool write(const std::string& content) {
        return SaveFileWriter().writeWholeFile(target.string(), asBytes(content));
    }

    ScratchDirectory scratch;
    fs::path target = scratch.path() / "WeeWindowListSetting.plist";
    // Holds 10,001 bytes. If it is longer than the document, any tail left behind by the write
    // would make the content checks fail.
    const std::string earlier = std::string(10'000, 'e') + "\n";
    const std::string document = defaultDocument();
};

TEST_F(SaveFileWriterOnDisk, CreatesTheFileWithNormalPermissions) {
    // Fixing the umask at 022 keeps the result independent of the runner's environment; a create
    // mode of 0666 masked by 022 gives the expected 0644. The old mask is put back straight after
    // the write.
    const mode_t mask = umask(022);
    EXPECT_TRUE(write(document));
    umask(mask);
    EXPECT_EQ(readFile(target), document);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0644));
    EXPECT_THAT(scratch.entries(), ElementsAre("WeeWindowListSetting.plist"));
}

TEST_F(SaveFileWriterOnDisk, ReplacesALongerEarlierFileWholeAndKeepsItsPermissions) {
    writeFile(target, earlier);
    // This is a mode a freshly created file would not get, so the later check tells kept
    // permissions apart from new ones.
    fs::permissions(target, fs::perms(0640));
    EXPECT_TRUE(write(document));
    EXPECT_EQ(readFile(target), document);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
    EXPECT_THAT(scratch.entries(), ElementsAre("WeeWindowListSetting.plist"));
}

// Holds for root too, whose own permission checks ignore the mode bits.
TEST_F(SaveFileWriterOnDisk, ReadOnlyEarlierFileFailsAndKeepsItsContent) {
    writeFile(target, earlier);
    fs::permissions(target, fs::perms(0444));
    EXPECT_FALSE(write(document));
    EXPECT_EQ(readFile(target), earlier);
    EXPECT_THAT(scratch.entries(), ElementsAre("WeeWindowListSetting.plist"));
}

TEST_F(SaveFileWriterOnDisk, MissingDirectoryFails) {
    target = scratch.path() / "gone" / "WeeWindowListSetting.plist";
    EXPECT_FALSE(write(document));
    // Not even the missing "gone" directory may be created.
    EXPECT_THAT(scratch.entries(), ::testing::IsEmpty());
}

TEST_F(SaveFileWriterOnDisk, DirectoryThatIsAFileFails) {
    writeFile(scratch.path() / "notadir", earlier);
    target = scratch.path() / "notadir" / "WeeWindowListSetting.plist";
    EXPECT_FALSE(write(document));
    // The parent is a regular file, and its content must survive the failed attempt untouched.
    EXPECT_EQ(readFile(scratch.path() / "notadir"), earlier);
}

// Root ignores a directory's mode bits, so the attempt runs as an unprivileged user.
TEST_F(SaveFileWriterOnDisk, UnwritableDirectoryFailsAndKeepsTheEarlierFile) {
    writeFile(target, earlier);
    // The file itself is writable by anyone, so only the directory's mode can make the write fail.
    fs::permissions(target, fs::perms(0666));
    fs::permissions(scratch.path(), fs::perms(0555));
    const int status = runInChild([&] {
        if (geteuid() == 0 && setuid(65534) != 0)
            return 3;
        return write(document) ? 1 : 0;
    });
    // The mode is restored before any check, so the scratch directory is no longer read-only when
    // it is removed.
    fs::permissions(scratch.path(), fs::perms(0700));
    EXPECT_EQ(status, 0) << "1: the write succeeded; 3: could not drop root";
    EXPECT_EQ(readFile(target), earlier);
    EXPECT_THAT(scratch.entries(), ElementsAre("WeeWindowListSetting.plist"));
}

// A full disk: the file-size limit makes the write fail part-way, as ENOSPC would.
TEST_F(SaveFileWriterOnDisk, FullDiskKeepsTheEarlierFileAndLeavesNoTemporaryFile) {
    writeFile(target, earlier);
    const int status = runInChild([&] {
        // Without this, a write past the limit raises SIGXFSZ, which would end the child; ignored,
        // the write fails with EFBIG instead.
        std::signal(SIGXFSZ, SIG_IGN);
        // Any write beyond 1,024 bytes fails, so a document longer than that cannot be completed.
        const rlimit limit{1024, 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 3;
        return write(document) ? 1 : 0;
    });
    EXPECT_EQ(status, 0) << "1: the write succeeded; 3: no limit";
    EXPECT_EQ(readFile(target), earlier);
    // Only the target is present, so no temporary file was left behind.
    EXPECT_THAT(scratch.entries(), ElementsAre("WeeWindowListSetting.plist"));
}

// Root replaces another user's file as that user's, in that user's group, as editors do.
TEST_F(SaveFileWriterOnDisk, ReplacedFileKeepsItsOwnerAndGroup) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    constexpr uid_t kOtherUser = 65534;
    constexpr gid_t kAdm = 4;
    writeFile(target, earlier);
    // The file is given to a different owner and group, so the checks show the writer carrying
    // them over rather than giving the replacement root's.
    ASSERT_EQ(::chown(target.c_str(), kOtherUser, kAdm), 0);
    EXPECT_TRUE(write(document));
    struct stat replaced {};
    ASSERT_EQ(::stat(target.c_str(), &replaced), 0);
    EXPECT_EQ(replaced.st_uid, kOtherUser);
    EXPECT_EQ(replaced.st_gid, kAdm);
    EXPECT_EQ(readFile(target), document);
}

// A folder whose name is not UTF-8, as Linux allows: the file lands there or nowhere, and the
// caller hears which.
TEST_F(SaveFileWriterOnDisk, FolderWhoseNameIsNotUtf8IsNeverMistakenForAnother) {
    const fs::path folder = scratch.path() / "bad\xff dir";
    fs::create_directory(folder);
    const fs::path inFolder = folder / "WeeWindowListSetting.plist";
    const bool written = SaveFileWriter().writeWholeFile(inFolder.string(), asBytes(document));
    // Either outcome is allowed, but success and the file's existence must agree.
    if (written)
        EXPECT_EQ(readFile(inFolder), document);
    else
        EXPECT_FALSE(fs::exists(inFolder));
    EXPECT_THAT(scratch.entries(), ElementsAre("bad\xff dir"));
    // A path mangled on conversion could land in the current directory under the bare file name.
    EXPECT_FALSE(fs::exists(fs::current_path() / "WeeWindowListSetting.plist"));
}

TEST(GenerateIntoRealDirectory, WritesTheDefaultDocumentIntoADirectoryWithChineseAndBlank) {
    ScratchDirectory scratch;
    const fs::path runDirectory = scratch.path() / "测试 目录";
    fs::create_directory(runDirectory);
    // This 50,000-byte earlier file must be replaced whole.
    writeFile(runDirectory / "WeeWindowListSetting.plist", std::string(50'000, 'x'));

    InMemoryToggleList rows;
    fillDefaultRows(rows);
    SaveFileWriter writer;
    RecordingBox box;
    GenerateCommand(rows, writer, box, {runDirectory.string(), '/'}).execute();

    // The expected text is built by GenerateCommand::buildDocument from the same rows.
    EXPECT_EQ(readFile(runDirectory / "WeeWindowListSetting.plist"),
              GenerateCommand::buildDocument(rows).toText());
    // Exactly one message box must be shown per execute.
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, GenerateCommand::kSuccessMessage);
}

TEST(GenerateIntoRealDirectory, ReportsFailureForAMissingDirectory) {
    ScratchDirectory scratch;
    InMemoryToggleList rows;
    SaveFileWriter writer;
    RecordingBox box;
    GenerateCommand(rows, writer, box, {(scratch.path() / "gone").string(), '/'}).execute();
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, GenerateCommand::kFailureMessage);
}

} // namespace
} // namespace kavrena::testing
