// The look and feel of the toggle list: check boxes, one selected row, and a highlight behind
// the selected row's text that is drawn only while the list has the keyboard focus.
#pragma once

#include <QListWidget>
#include <QTimer>

namespace kavrena {

class PanelListView final : public QListWidget {
public:
    explicit PanelListView(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles) override;

private:
    void announceCurrentRow();

    // Tells the current row as focused once Qt has told the list.
    QTimer rowAnnouncement_;
};

} // namespace kavrena
