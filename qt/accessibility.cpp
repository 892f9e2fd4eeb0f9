#include "accessibility.h"

#include "main_window.h"
#include "panel_list_view.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace kavrena {
namespace {

// One row of the toggle list. Qt's own row of a list reads as a list item whose toggle action
// selects it; here it is a check box, ticked and unticked by its toggle action, and selected
// (with the keyboard focus on the list) by its focus action. Qt 6.4 passes no "checkable" state
// on to AT-SPI, so the role is what tells a screen reader that an unticked row can be ticked.
class RowAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowAccessible(PanelListView& view, int row)
        : view_(&view)
        , row_(row) {}

    bool isValid() const override { return item() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return view_ != nullptr ? view_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(view_);
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::CheckBox; }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name && isValid() ? item()->text() : QString();
    }
    void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}

    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect inViewport = view_->visualItemRect(item());
        return {view_->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size()};
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.checkable = true;
        state.checked = item()->checkState() == Qt::Checked;
        state.selectable = true;
        state.focusable = true;
        state.selected = item()->isSelected();
        state.focused = view_->currentRow() == row_ && view_->hasFocus();
        state.invisible = !view_->viewport()->rect().intersects(view_->visualItemRect(item()));
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {toggleAction(), setFocusAction()}; }
    QStringList keyBindingsForAction(const QString& action) const override {
        return action == toggleAction() ? QStringList{QStringLiteral("Space")} : QStringList{};
    }
    void doAction(const QString& action) override {
        if (!isValid())
            return;
        if (action == toggleAction()) {
            const bool ticked = item()->checkState() == Qt::Checked;
            item()->setCheckState(ticked ? Qt::Unchecked : Qt::Checked);
        } else if (action == setFocusAction()) {
            view_->setCurrentRow(row_, QItemSelectionModel::ClearAndSelect);
            view_->setFocus(Qt::OtherFocusReason);
        }
    }

    int row() const { return row_; }

private:
    QListWidgetItem* item() const { return view_ != nullptr ? view_->item(row_) : nullptr; }

    QPointer<PanelListView> view_;
    int row_;
};

// The toggle list, whose children are its rows alone: a row's child number is its row number,
// as in the events the list view sends. Row objects are made when first asked for and kept, so
// that assistive technology sees the same object for a row each time.
class PanelListAccessible final : public QAccessibleWidget {
public:
    explicit PanelListAccessible(PanelListView& view)
        : QAccessibleWidget(&view, QAccessible::List) {}

    ~PanelListAccessible() override {
        for (const QAccessible::Id id : std::as_const(rowIds_))
            QAccessible::deleteAccessibleInterface(id);
    }
    PanelListAccessible(const PanelListAccessible&) = delete;
    PanelListAccessible& operator=(const PanelListAccessible&) = delete;

    int childCount() const override { return view().count(); }

    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= view().count())
            return nullptr;
        const auto known = rowIds_.constFind(index);
        if (known != rowIds_.constEnd())
            return QAccessible::accessibleInterface(*known);
        auto* row = new RowAccessible(view(), index);
        rowIds_.insert(index, QAccessible::registerAccessibleInterface(row));
        return row;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* row = dynamic_cast<const RowAccessible*>(child);
        return row != nullptr && row->parent() == this ? row->row() : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint inViewport = view().viewport()->mapFromGlobal(QPoint(x, y));
        return child(view().row(view().itemAt(inViewport)));
    }

    QAccessibleInterface* focusChild() const override {
        return view().hasFocus() ? child(view().currentRow()) : nullptr;
    }

private:
    PanelListView& view() const { return *static_cast<PanelListView*>(widget()); }

    mutable QHash<int, QAccessible::Id> rowIds_;
};

QAccessibleInterface* accessibleInterfaceFor(const QString& /*className*/, QObject* object) {
    if (auto* list = dynamic_cast<PanelListView*>(object))
        return new PanelListAccessible(*list);
    // Qt reads a plain top-level widget as a filler; it is the program's frame.
    if (auto* window = dynamic_cast<MainWindow*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibleInterfaces() {
    QAccessible::installFactory(accessibleInterfaceFor);
}

} // namespace kavrena
