// The program's one window: the toggle list, the three command buttons and the credits.
// It decides nothing about content; each click runs one command on the list.
#pragma once

#include "list_view_toggle_list.h"
#include "model/main_window_layout.h"
#include "model/window_commands.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace kavrena {

class PanelListView;

class MainWindow final : public QWidget {
public:
    MainWindow(InformationBox& box, WholeFileWriter& writer, RunDirectory runDirectory);
    ~MainWindow() override;

    // Shows the window centred on the whole primary screen, frame included.
    void showCentred();

    // The controls, named as the program's texts name them.
    PanelListView* const 超级列表框1;
    QPushButton* const 按钮_上移;
    QPushButton* const 按钮_下移;
    QPushButton* const 按钮_生成;
    QLabel* const 标签1;

protected:
    bool event(QEvent* event) override;

private:
    PanelListView* createControls();
    template <typename Widget> Widget* control(const layout::Control& control) const;
    void configureControls();
    void wireEvents();
    void fitClientToFrame();
    void centreInItsFrame();
    QMargins reportedFrame() const;

    void onCreated();

    ListViewToggleList rows_;
    WindowCommands commands_;
    QMargins appliedFrame_;
    bool centredInItsFrame_ = false;
};

} // namespace kavrena
