#include "model/window_commands.h"

#include "model/main_window_layout.h"
#include "support/default_rows.h"
#include "support/recording_services.h"

#include <gmock/gmock.h>

namespace kavrena::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WindowCommandsTest : public ::testing::Test {
protected:
    InMemoryToggleList rows = defaultRows();
    RecordingWriter writer;
    RecordingBox box;
    WindowCommands commands{rows, writer, box, {"/run", '/'}};
};

// Each button runs its own command, once; the other controls, and ids of no control (Enter's
// and Esc's, 1 and 2), run none, which the Windows window relies on to close on Esc alone.
TEST_F(WindowCommandsTest, EachButtonRunsItsCommandAndNothingElseRunsAny) {
    EXPECT_TRUE(commands.clicked(layout::按钮_生成.id));
    EXPECT_EQ(writer.lastPath, "/run/WeeWindowListSetting.plist");
    EXPECT_THAT(box.shown,
                ElementsAre(ShownMessage{
                    "文件生成成功\r\n请将生成的plist文件拷贝至/var/mobile/Library/kBatteryDoctor",
                    "信息"}));

    box.shown.clear();
    rows.selectRow(0);
    EXPECT_TRUE(commands.clicked(layout::按钮_上移.id));
    EXPECT_THAT(box.shown, ElementsAre(ShownMessage{"到顶啦！", "提示"}));
    box.shown.clear();
    EXPECT_TRUE(commands.clicked(layout::按钮_下移.id));
    EXPECT_EQ(rows.text(1), "WIFI");

    for (const int id : {layout::超级列表框1.id, layout::标签1.id, 1, 2, 0})
        EXPECT_FALSE(commands.clicked(id)) << id;
    EXPECT_THAT(box.shown, IsEmpty());
    EXPECT_EQ(labels(rows)[0], "数据");
    EXPECT_EQ(writer.writes, 1);
}

} // namespace
} // namespace kavrena::testing
