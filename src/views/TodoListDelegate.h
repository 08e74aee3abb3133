#pragma once

#include <QStyledItemDelegate>

// Draws the list's pictures: the done check, the recurrence mark, the
// exclamation mark, the category picture and the bell. Texts, fonts and
// colours come from the model.
class TodoListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
