/*
 * Tests GenerateCommand: how a toggle list becomes the settings document, how the run directory
 * and output path are derived from the executable's path, and what execute writes and reports. The
 * fixtures fill an in-memory list with the default rows. Documents are read back through an
 * independent plist parser and compared with panels built from the catalogue. Execute is checked
 * through a recording writer and a recording message box, so no real file or dialog is involved.
 */
#include "model/generate_command.h"

#include "model/in_memory_toggle_list.h"
#include "support/default_rows.h"
#include "support/plist_reader.h"
#include "support/recording_services.h"

#include <gmock/gmock.h>

namespace kavrena::testing {
namespace {

using ::testing::ElementsAre;

std::vector<ParsedPanel> panelsBuiltFrom(const ToggleList& rows) {
    // Parses the built document rather than comparing its text. A parse failure is recorded and
    // yields an empty list, so the comparison that follows fails as well.
    auto panels = parsePanelList(GenerateCommand::buildDocument(rows).toText());
    EXPECT_TRUE(panels.has_value());
    return panels.value_or(std::vector<ParsedPanel>{});
}

// The expected panels for a list whose rows are the catalogue in order. kAlwaysVisibleKey is
// written as visible whatever value is passed.
std::vector<ParsedPanel> catalogueOrder(int visible) {
    std::vector<ParsedPanel> panels;
    for (int position = 1; position <= ToggleCatalogue::entryCount(); ++position) {
        const ToggleKey key = ToggleCatalogue::entryAt(position).key;
        panels.push_back(expectedPanel(key.word(), key == kAlwaysVisibleKey ? 1 : visible));
    }
    return panels;
}

class BuildDocument : public ::testing::Test {
protected:
    BuildDocument() { fillDefaultRows(rows); }
    InMemoryToggleList rows;
};

TEST_F(BuildDocument, DefaultRowsGiveEveryToggleVisibleInCatalogueOrder) {
    // This test shows that the default rows are the catalogue in order, an assumption the
    // row-index tests below depend on.
    EXPECT_EQ(panelsBuiltFrom(rows), catalogueOrder(1));
}

TEST_F(BuildDocument, UntickedRowsAreHiddenExceptTheLockScreen) {
    for (int row = 0; row < rows.rowCount(); ++row)
        rows.setTicked(row, false);
    EXPECT_EQ(panelsBuiltFrom(rows), catalogueOrder(0));
}

TEST_F(BuildDocument, UntickingOnlyTheLockScreenChangesNothing) {
    const std::string before = GenerateCommand::buildDocument(rows).toText();
    // The test expects row 9 of the default rows to hold the always-visible entry, so unticking it
    // changes no byte of the document.
    rows.setTicked(9, false);
    EXPECT_EQ(GenerateCommand::buildDocument(rows).toText(), before);
}

TEST_F(BuildDocument, EntriesFollowTheTextsAndTicksFollowThePositions) {
    // "关机" exchanged with the top row, whose tick is off.
    rows.setText(kBottomRow, kLabelColumn, "WIFI");
    rows.setText(0, kLabelColumn, "关机");
    rows.setTicked(0, false);
    const auto panels = panelsBuiltFrom(rows);
    ASSERT_EQ(panels.size(), static_cast<std::size_t>(kRowCount));
    EXPECT_EQ(panels.front(), expectedPanel("shutdown", 0));
    // Row 1 is untouched and keeps its data entry and its tick.
    EXPECT_EQ(panels[1], expectedPanel("data", 1));
    EXPECT_EQ(panels.back(), expectedPanel("wifi", 1));
}

class UnrecognisedRow : public BuildDocument, public ::testing::WithParamInterface<std::string> {};

TEST_P(UnrecognisedRow, AddsNoEntryAndKeepsTheOthersInOrder) {
    // Labels are matched exactly, with no trimming and no case folding, so each of these texts
    // matches no label.
    rows.setText(1, kLabelColumn, GetParam());
    auto expected = catalogueOrder(1);
    // Replacing row 1 drops only the catalogue's second entry; every other entry keeps its
    // relative order.
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(panelsBuiltFrom(rows), expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, UnrecognisedRow,
                         ::testing::Values("wifi", "3g", "WIFI ", "", "数据 ", "DATA"));

TEST(BuildDocumentOnEmptyList, GivesTheEmptyDocument) {
    InMemoryToggleList rows;
    // An empty list still gives a whole document: the header and footer alone, 192 bytes.
    EXPECT_EQ(GenerateCommand::buildDocument(rows).toText().size(), 192u);
}

struct PathCase {
    std::string executable;
    char separator;
    std::string runDirectory;
    std::string settingsFile;
};

// Only the executable path is printed, as the parameter's description in gtest failure messages.
void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.executable;
}

class RunDirectoryOf : public ::testing::TestWithParam<PathCase> {};

// For example, "/opt/kavrena/bin/kavrena" is cut at its last '/' to give "/opt/kavrena/bin", and
// the settings file is joined onto it with a single '/'.
TEST_P(RunDirectoryOf, IsCutAtTheLastSeparatorAndJoinedWithOne) {
    const PathCase& c = GetParam();
    const RunDirectory runDirectory = runDirectoryFromExecutablePath(c.executable, c.separator);
    EXPECT_EQ(runDirectory.path, c.runDirectory);
    EXPECT_EQ(runDirectory.separator, c.separator);
    EXPECT_EQ(GenerateCommand::outputPath(runDirectory), c.settingsFile);
}

// Over 300 characters, well past the classic Windows path limit of 260; the cases expect it to be
// kept whole.
const std::string kLongWindowsDirectory = "C:\\" + std::string(300, 'd');

INSTANTIATE_TEST_SUITE_P(
    Paths, RunDirectoryOf,
    ::testing::Values(PathCase{"C:\\kavrena.exe", '\\', "C:", "C:\\WeeWindowListSetting.plist"},
                      PathCase{"D:\\工具\\Kavrena 1.4\\kavrena.exe", '\\', "D:\\工具\\Kavrena 1.4",
                               "D:\\工具\\Kavrena 1.4\\WeeWindowListSetting.plist"},
                      PathCase{"\\\\server\\share\\kavrena.exe", '\\', "\\\\server\\share",
                               "\\\\server\\share\\WeeWindowListSetting.plist"},
                      PathCase{kLongWindowsDirectory + "\\kavrena.exe", '\\', kLongWindowsDirectory,
                               kLongWindowsDirectory + "\\WeeWindowListSetting.plist"},
                      PathCase{"/opt/kavrena/bin/kavrena", '/', "/opt/kavrena/bin",
                               "/opt/kavrena/bin/WeeWindowListSetting.plist"},
                      PathCase{"/home/李/测试 目录/kavrena", '/', "/home/李/测试 目录",
                               "/home/李/测试 目录/WeeWindowListSetting.plist"},
                      PathCase{"/kavrena", '/', "", "/WeeWindowListSetting.plist"},
                      PathCase{"kavrena", '/', ".", "./WeeWindowListSetting.plist"}));

class Execute : public ::testing::Test {
protected:
    Execute() { fillDefaultRows(rows); }
    InMemoryToggleList rows;
    RecordingWriter writer;
    RecordingBox box;
    // A run directory with a space in it; the path is used verbatim.
    GenerateCommand command{rows, writer, box, {"/srv/run dir", '/'}};
};

TEST_F(Execute, WritesTheDocumentBesideTheProgramAndReportsSuccess) {
    // A selection is made before the run so the test can check afterwards that execute left it
    // unchanged.
    rows.selectRow(3);
    command.execute();
    EXPECT_EQ(writer.lastPath, "/srv/run dir/WeeWindowListSetting.plist");
    // The written bytes must equal a fresh build from the same rows.
    EXPECT_EQ(writer.lastBytes, GenerateCommand::buildDocument(rows).toText());
    EXPECT_THAT(box.shown,
                ElementsAre(ShownMessage{
                    "文件生成成功\r\n请将生成的plist文件拷贝至/var/mobile/Library/kBatteryDoctor",
                    "信息"}));
    // The command only reads the rows.
    EXPECT_THAT(rows.selectedRows(), ElementsAre(3));
    EXPECT_FALSE(rows.hasFocus());
}

TEST_F(Execute, ReportsAFailedWrite) {
    // A failed write still shows exactly one message, the failure text, under the same title.
    writer.succeeds = false;
    command.execute();
    EXPECT_THAT(box.shown, ElementsAre(ShownMessage{"文件生成失败，请联系作者", "信息"}));
}

TEST_F(Execute, EachRunWritesAfreshFromTheRowsOfThatMoment) {
    // Nothing is cached between runs: two runs over the same rows write identical bytes, and a
    // changed tick changes the next write. Each run writes once and shows one message.
    command.execute();
    const std::string first = writer.lastBytes;
    command.execute();
    EXPECT_EQ(writer.lastBytes, first);
    rows.setTicked(0, false);
    command.execute();
    EXPECT_NE(writer.lastBytes, first);
    EXPECT_EQ(writer.writes, 3);
    EXPECT_EQ(box.shown.size(), 3u);
}

} // namespace
} // namespace kavrena::testing
