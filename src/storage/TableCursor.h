#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class Database;

// A cursor over one table: move through the rows in key order, find a row by
// a field, read and write fields as nullable values, and append, edit, post or
// delete the current row. Post writes only the fields that were set, and each
// post is committed at once unless a transaction is open.
class TableCursor
{
public:
    enum class State { Browse, Insert, Edit };

    TableCursor(Database& database, QString table, QString index = {});

    void open();
    void close();
    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] const QString& tableName() const { return m_table; }
    [[nodiscard]] const QString& indexName() const { return m_index; }

    bool first();
    bool next();
    bool prior();
    bool last();
    // True when a move ran past the last row or the table is empty.
    [[nodiscard]] bool eof() const { return m_rowId < 0; }
    [[nodiscard]] qint64 rowId() const { return m_rowId; }
    [[nodiscard]] int recordCount();

    // Moves to the first row whose field equals the value exactly; stays put
    // and returns false when there is none.
    bool locate(const QString& field, const QVariant& value);

    // The value of a field of the current row (or of the row being edited);
    // a null field gives a null QVariant.
    [[nodiscard]] QVariant value(const QString& field) const;
    [[nodiscard]] bool isNull(const QString& field) const { return value(field).isNull(); }
    void setValue(const QString& field, const QVariant& value);

    void append();
    void edit();
    void post();
    void cancel();
    void remove();
    [[nodiscard]] State state() const { return m_state; }

    // The key given to the row inserted by the last post of an append.
    [[nodiscard]] qint64 lastInsertId() const { return m_lastInsertId; }

private:
    void requireOpen() const;
    void requireRow() const;
    [[nodiscard]] QString columnName(const QString& field) const;
    bool moveTo(const QString& condition, const QString& order, qint64 reference);
    void loadRow(qint64 rowId);

    Database& m_db;
    QString m_table;
    QString m_index;
    QStringList m_columns;
    bool m_open = false;
    qint64 m_rowId = -1;
    QHash<QString, QVariant> m_row;
    QHash<QString, QVariant> m_changes;
    State m_state = State::Browse;
    qint64 m_lastInsertId = -1;
};
