// Where a person clicks in a Qt list view.
#pragma once

#include <QListWidget>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace kavrena::testing {

// The centre of a row's check box, as the view's style draws it.
inline QPoint checkBoxCentre(QListWidget& view, int row) {
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = view.visualItemRect(view.item(row));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    return view.style()
        ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view)
        .center();
}

} // namespace kavrena::testing
