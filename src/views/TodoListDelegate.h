#pragma once

#include <QStyledItemDelegate>

// Draws the list's pictures: the done check, the recurrence mark, the
// exclamation mark, the category picture and the bell. Texts, fonts and
// colours come from the model. A text cut short shows whole in its tool tip.
class TodoListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The room a cell's text leaves on its two sides, as the item views lay it out.
    [[nodiscard]] static int textMargins(const QWidget* view);
    // Whether the cell's text is wider than the room the cell gives it.
    [[nodiscard]] bool isTextCut(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};
