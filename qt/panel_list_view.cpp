#include "panel_list_view.h"

#include "model/main_window_layout.h"
#include "model/toggle_catalogue.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>

namespace kavrena {
namespace {

// The list's sunken border, in lines.
constexpr int kBorderLines = 2;

// Draws the selection behind the text alone, and only while the list has the focus.
class TextHighlightDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget* view = option.widget;
        const QStyle* style = view != nullptr ? view->style() : QApplication::style();
        const bool listHasFocus = view != nullptr && view->hasFocus();
        const bool highlighted = item.state.testFlag(QStyle::State_Selected) && listHasFocus;
        item.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);

        // The check box and the background as the style draws them, the text by hand.
        const QRect textCell = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
        const QString text = item.text;
        item.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);

        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        QRect behindText = textCell;
        behindText.setWidth(
            qMin(textCell.width(), item.fontMetrics.horizontalAdvance(text) + 2 * margin));
        if (highlighted)
            painter->fillRect(behindText,
                              option.palette.brush(QPalette::Active, QPalette::Highlight));
        painter->save();
        painter->setFont(item.font);
        painter->setPen(option.palette.color(
            QPalette::Active, highlighted ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(
            behindText.adjusted(margin, 0, -margin, 0), Qt::AlignLeft | Qt::AlignVCenter,
            item.fontMetrics.elidedText(text, Qt::ElideRight, textCell.width() - 2 * margin));
        painter->restore();
    }

    // Tall enough for the whole check box, not only for the text, and no taller than the
    // layout's share of the list for a row: a style's padding (Adwaita's nearly doubles a row)
    // would push the last rows out of view, as a desktop's larger font would.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize hint = QStyledItemDelegate::sizeHint(option, index);
        const QStyle* style =
            option.widget != nullptr ? option.widget->style() : QApplication::style();
        const int boxHeight =
            style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, option.widget);
        hint.setHeight(qMin(qMax(hint.height(), boxHeight + 3), kLayoutRowHeight));
        return hint;
    }

private:
    // The list's height inside its two-line border, shared by the catalogue's rows.
    static constexpr int kLayoutRowHeight =
        (layout::超级列表框1.place.height - 2 * kBorderLines) / ToggleCatalogue::entryCount();
};

} // namespace

PanelListView::PanelListView(QWidget* parent)
    : QListWidget(parent) {
    setItemDelegate(new TextHighlightDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setSortingEnabled(false);
    setMouseTracking(false);
    viewport()->setAttribute(Qt::WA_Hover, false);
    // A sunken three-dimensional border of two lines, drawn by the frame itself: a style's own
    // panel is flat in most styles.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorderLines);
    setFocusPolicy(Qt::ClickFocus); // reached by a click or a command, never by Tab
    rowAnnouncement_.setSingleShot(true);
    rowAnnouncement_.setInterval(0);
    connect(&rowAnnouncement_, &QTimer::timeout, this, [this] { announceCurrentRow(); });

    QPalette colours = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, Qt::white);
        colours.setColor(group, QPalette::Text, Qt::black);
    }
    setPalette(colours);
}

// Qt tells assistive technology that the list took the focus once this returns, and names no row
// then: a screen reader would say "list" after every move and stay silent about the next tick.
// The current row is told as focused after that, as a click on it tells it.
void PanelListView::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    viewport()->update();
    if (QAccessible::isActive())
        rowAnnouncement_.start();
}

void PanelListView::announceCurrentRow() {
    if (!hasFocus() || currentRow() < 0)
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(currentRow());
    QAccessible::updateAccessibility(&focus);
}

void PanelListView::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    viewport()->update();
}

// The list view tells assistive technology of a new selection and current row, but not of a
// row whose tick or text changed: a screen reader would go on reading the old ones.
void PanelListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                const QList<int>& roles) {
    QListWidget::dataChanged(topLeft, bottomRight, roles);
    if (!QAccessible::isActive())
        return;
    const bool tickChanged = roles.isEmpty() || roles.contains(Qt::CheckStateRole);
    const bool textChanged = roles.isEmpty() || roles.contains(Qt::DisplayRole);
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        if (tickChanged) {
            QAccessible::State changed;
            changed.checked = true;
            QAccessibleStateChangeEvent event(this, changed);
            event.setChild(row);
            QAccessible::updateAccessibility(&event);
        }
        if (textChanged) {
            QAccessibleEvent event(this, QAccessible::NameChanged);
            event.setChild(row);
            QAccessible::updateAccessibility(&event);
        }
    }
}

} // namespace kavrena
