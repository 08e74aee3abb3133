/*
 * Draws the to-do list's cells: the standard drawing first, then a check box or a small picture
 * chosen by the cell's column and model roles. When a cell's text does not fit and the model gives
 * no tool tip, the hover tool tip shows the full text. isTextCut measures the text against the
 * style's text area, less textMargins, to decide this.
 */
#include "views/TodoListDelegate.h"

#include "common/ui/Pictures.h"
#include "views/TodoListModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// Small pictures sit at the cell's left edge, centred vertically.
void drawCentred(QPainter* painter, const QRect& cell, const QPixmap& picture)
{
    if (picture.isNull())
        return;
    // The pixmap's height is in device pixels, so dividing by its ratio gives the logical height;
    // a 32-pixel picture at ratio 2 is 16 high and starts 8 above the centre.
    const int height = int(picture.height() / picture.devicePixelRatio());
    painter->drawPixmap(cell.left(), cell.center().y() - height / 2, picture);
}

void drawDoneCheck(QPainter* painter, const QStyleOptionViewItem& option, bool done)
{
    QStyleOptionViewItem check = option;
    // A 14 by 14 box centred in the cell: a centre at (50, 10) gives a box from (43, 3).
    check.rect = QRect(option.rect.center().x() - 7, option.rect.center().y() - 7, 14, 14);
    // The focus flag is dropped so the indicator gets no focus frame, and the box is drawn checked
    // or unchecked from done.
    check.state =
        (option.state & ~QStyle::State_HasFocus) | (done ? QStyle::State_On : QStyle::State_Off);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
}

} // namespace

void TodoListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    // The pictures below are drawn over the standard background, selection and text.
    QStyledItemDelegate::paint(painter, option, index); // background, selection, text
    const QRect cell = option.rect;
    // Saving and restoring leaves the painter as it came in for the next cell.
    painter->save();
    switch (index.column()) {
    case TodoListModel::ColDone:
        drawDoneCheck(painter, option, index.data(TodoListModel::DoneRole).toBool());
        break;
    case TodoListModel::ColRecur:
        if (index.data(TodoListModel::RecurringRole).toBool())
            drawCentred(painter, cell, Pictures::small(Pictures::kRecurring));
        break;
    case TodoListModel::ColPriority:
        if (index.data(TodoListModel::VeryImportantRole).toBool())
            painter->drawPixmap(cell.left() + 2, cell.top() + 2, Pictures::exclamation());
        break;
    case TodoListModel::ColCategory: {
        const int picture = index.data(TodoListModel::PictureRole).toInt();
        // A negative value means the row has no category picture.
        if (picture >= 0)
            painter->drawPixmap(cell.left(), cell.top() + 2, Pictures::category(picture));
        break;
    }
    case TodoListModel::ColAlert:
        if (index.data(TodoListModel::AlertPendingRole).toBool())
            drawCentred(painter, cell, Pictures::small(Pictures::kBell));
        break;
    default:
        break;
    }
    painter->restore();
}

int TodoListDelegate::textMargins(const QWidget* view)
{
    const QStyle* style = view ? view->style() : QApplication::style();
    // One pixel past the focus frame's horizontal margin on each side: a margin of 2 gives 6.
    return 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
}

bool TodoListDelegate::isTextCut(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // Empty text is never cut.
    if (item.text.isEmpty())
        return false;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    return QFontMetrics(item.font).horizontalAdvance(item.text) > room.width() - textMargins(widget);
}

bool TodoListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // A tool tip from the model takes precedence, as does text that fits: both go to the base
    // class.
    if (event && view && index.isValid() && !index.data(Qt::ToolTipRole).isValid() &&
        isTextCut(option, index)) {
        QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
