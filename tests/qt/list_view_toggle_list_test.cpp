/*
 * Runs the shared ToggleList contract against ListViewToggleList over a real PanelListView. It
 * also checks that selecting a row makes that row current and that takeFocus focuses the view.
 */
#include "qt/list_view_toggle_list.h"

#include "model/main_window_layout.h"
#include "qt/panel_list_view.h"
#include "support/qt_list_view_points.h"
#include "support/toggle_list_contract.h"

#include <QTest>

namespace kavrena::testing {
namespace {

class ListViewUnderTest final : public ToggleListUnderTest {
public:
    // Sized to the layout's list control and shown, so box clicks land on real row geometry.
    ListViewUnderTest() {
        view_.resize(layout::超级列表框1.place.width, layout::超级列表框1.place.height);
        view_.show();
    }
    ToggleList& list() override { return list_; }
    void userClicksBox(int row) override {
        QTest::mouseClick(view_.viewport(), Qt::LeftButton, {}, checkBoxCentre(view_, row));
    }

private:
    PanelListView view_;
    ListViewToggleList list_{view_};
};

INSTANTIATE_TEST_SUITE_P(ListView, ToggleListContract,
                         ::testing::Values(ToggleListImplementation{
                             "ListView", [] { return std::make_unique<ListViewUnderTest>(); }}),
                         implementationName);

TEST(ListViewToggleList, SelectRowMakesTheRowCurrentAndTakeFocusFocusesTheView) {
    PanelListView view;
    ListViewToggleList rows(view);
    fillDefaultRows(rows);
    view.show();
    // The window must be active before its focus can be checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    rows.selectRow(4);
    EXPECT_EQ(view.currentRow(), 4);
    // Focus is cleared first, so only takeFocus can bring it back.
    view.clearFocus();
    rows.takeFocus();
    EXPECT_TRUE(view.hasFocus());
}

} // namespace
} // namespace kavrena::testing
