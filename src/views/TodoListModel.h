#pragma once

#include "model/ListRow.h"
#include "model/ListQuery.h"
#include "model/TodoRecord.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QVector>

class Database;

// The rows of the list view. Setting a query reads only the ids in list
// order; a row's fields and texts are read in blocks when the view first
// asks for them, so a list of 100 000 to-dos costs one id scan.
class TodoListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        ColDone = 0,     // elintezveok, "OK"
        ColRecur,        // ism_tip
        ColWhen,         // mikor, "Mikor"
        ColPriority,     // prioritas
        ColCategory,     // kategorianev2
        ColDescription,  // leiras, "Leírás"
        ColClerk,        // ugyintezo, "Ügyintéző"
        ColAlert,        // alert_next
        ColumnCount
    };
    enum Role {
        IdRole = Qt::UserRole + 1,
        DoneRole,          // bool
        RecurringRole,     // bool: the to-do recurs
        VeryImportantRole, // bool: prioritas 5 and not done
        PictureRole,       // int: the category picture index, -1 for none
        AlertPendingRole,  // bool: a bell is shown
    };

    explicit TodoListModel(Database& database, QObject* parent = nullptr);

    // Runs the query's id statement and resets the model.
    void setQuery(const ListQueryText& query);
    // The "when" filter item decides how far ahead a deadline is marked yellow.
    void setWhenFilter(int when) { m_when = when; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    [[nodiscard]] qint64 idAt(int row) const;
    // -1 when the id is not listed.
    [[nodiscard]] int rowOfId(qint64 id) const;
    // What the list read of a row: the to-do as far as the list statement
    // selects it (the fields it leaves out are null), its category and texts.
    struct ListedTodo
    {
        TodoRecord todo;
        bool done = true; // a completion is stored, readable or not
        int picture = -1; // the category's picture, -1 for none
        QString categoryName;
        ListRowTexts texts;
    };
    // Null for a row out of range or one deleted since the ids were read.
    [[nodiscard]] const ListedTodo* listedAt(int row) const;

    // Re-reads the titles in the current language.
    void retranslate();

private:
    using Row = ListedTodo;

    void loadBlock(int firstRow) const;
    [[nodiscard]] QVariant displayData(const Row& r, int column) const;
    [[nodiscard]] QVariant toolTip(const Row& r, int column) const;
    [[nodiscard]] QVariant whenCellBackground(const Row& r) const;

    Database& m_db;
    QVector<qint64> m_ids;
    QHash<qint64, int> m_rowOfId;
    mutable QHash<qint64, Row> m_rows;
    int m_when = 0;
};
