/*
 * Implements the row cursor with one SQL statement per step. A move selects the rowid next to the
 * current one, and loadRow then reads that whole row into m_row under lower-cased field names.
 * Edits collect in m_changes until post turns them into one INSERT or UPDATE and reads the stored
 * row back. m_columns is read when the cursor opens, and every field name a caller gives is
 * matched against it case-insensitively before use. An m_rowId of -1 means there is no current
 * row, which is what eof reports.
 */
#include "storage/TableCursor.h"

#include "common/TextConstants.h"
#include "common/ZirpaError.h"
#include "storage/Database.h"
#include "storage/SqlError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Wraps a name in double quotes so it is read as an identifier, e.g. setup becomes "setup".
QString quoted(const QString& identifier)
{
    return u'"' + identifier + u'"';
}

} // namespace

TableCursor::TableCursor(Database& database, QString table, QString index)
    : m_db(database), m_table(std::move(table)), m_index(std::move(index))
{
}

// The columns are read again on every open, so a reopened cursor sees columns added since; the
// cursor then starts on the first row, or at eof for an empty table.
void TableCursor::open()
{
    if (!m_db.isOpen())
        throw ZirpaError(QStringLiteral("%1: database is not open").arg(m_table));
    // Table and field names are checked against the database before they are
    // put into a statement; values are always bound.
    m_columns = m_db.columnsOf(m_table);
    if (m_columns.isEmpty())
        throw ZirpaError(QStringLiteral("no such table: %1").arg(m_table));
    m_open = true;
    m_state = State::Browse;
    m_changes.clear();
    first();
}

// Keeps m_columns until the next open reads them again; pending changes are dropped without being
// written.
void TableCursor::close()
{
    m_open = false;
    m_rowId = -1;
    m_row.clear();
    m_changes.clear();
    m_state = State::Browse;
}

void TableCursor::requireOpen() const
{
    if (!m_open)
        throw ZirpaError(QStringLiteral("%1: table is not open").arg(m_table));
}

void TableCursor::requireRow() const
{
    requireOpen();
    if (m_rowId < 0)
        throw ZirpaError(QStringLiteral("%1: no current row").arg(m_table));
}

// Gives the database's own spelling for a name in any case, e.g. NEV finds nev; an unknown name
// raises SSajatunitFieldNotExists.
QString TableCursor::columnName(const QString& field) const
{
    for (const QString& column : m_columns) {
        if (column.compare(field, Qt::CaseInsensitive) == 0)
            return column;
    }
    throw ZirpaError(ConstText(u"SSajatunitFieldNotExists", {field}));
}

// Finds one rowid before or after reference and loads its row. A first, last or next that finds
// nothing leaves the cursor at eof; a prior that finds nothing stays on the current row.
bool TableCursor::moveTo(const QString& condition, const QString& order, qint64 reference)
{
    requireOpen();
    QSqlQuery query(m_db.connection());
    QString sql = QStringLiteral("SELECT rowid FROM %1").arg(quoted(m_table));
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    sql += QStringLiteral(" ORDER BY rowid ") + order + QStringLiteral(" LIMIT 1");
    query.prepare(sql);
    if (!condition.isEmpty())
        query.addBindValue(reference);
    if (!query.exec())
        RaiseSqlError(query.lastError());
    if (!query.next()) {
        if (condition.isEmpty() || order == u"ASC")
            m_rowId = -1; // ran past the end, or the table is empty
        return false;
    }
    loadRow(query.value(0).toLongLong());
    return true;
}

// If the row has vanished meanwhile, the cursor ends at eof with an empty m_row.
void TableCursor::loadRow(qint64 rowId)
{
    QSqlQuery query(m_db.connection());
    query.prepare(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quoted(m_table)));
    query.addBindValue(rowId);
    if (!query.exec())
        RaiseSqlError(query.lastError());
    m_row.clear();
    if (!query.next()) {
        m_rowId = -1;
        return;
    }
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        m_row.insert(record.fieldName(i).toLower(), record.value(i));
    m_rowId = rowId;
}

bool TableCursor::first()
{
    return moveTo({}, QStringLiteral("ASC"), 0);
}

bool TableCursor::last()
{
    return moveTo({}, QStringLiteral("DESC"), 0);
}

bool TableCursor::next()
{
    // At eof there is no row to step from, so next and prior fail without a query.
    if (m_rowId < 0)
        return false;
    return moveTo(QStringLiteral("rowid > ?"), QStringLiteral("ASC"), m_rowId);
}

bool TableCursor::prior()
{
    if (m_rowId < 0)
        return false;
    return moveTo(QStringLiteral("rowid < ?"), QStringLiteral("DESC"), m_rowId);
}

int TableCursor::recordCount()
{
    requireOpen();
    QSqlQuery query(m_db.connection());
    if (!query.exec(QStringLiteral("SELECT count(*) FROM %1").arg(quoted(m_table))))
        RaiseSqlError(query.lastError());
    // count(*) always yields exactly one row, so the result of next needs no check.
    query.next();
    return query.value(0).toInt();
}

bool TableCursor::locate(const QString& field, const QVariant& value)
{
    requireOpen();
    const QString column = columnName(field);
    QSqlQuery query(m_db.connection());
    // SQL's = never matches NULL, so a null value is searched with IS NULL.
    if (value.isNull()) {
        query.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE %2 IS NULL ORDER BY rowid LIMIT 1")
                          .arg(quoted(m_table), quoted(column)));
    } else {
        query.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ? ORDER BY rowid LIMIT 1")
                          .arg(quoted(m_table), quoted(column)));
        query.addBindValue(value);
    }
    if (!query.exec())
        RaiseSqlError(query.lastError());
    // Nothing found: the current row is left as it was.
    if (!query.next())
        return false;
    loadRow(query.value(0).toLongLong());
    return true;
}

// In Edit a field that was set wins over the stored one; in Insert an unset field reads as null,
// since the new row has no stored values yet. A typed null comes back as an invalid QVariant, so
// callers meet one kind of null.
QVariant TableCursor::value(const QString& field) const
{
    requireOpen();
    const QString key = columnName(field).toLower();
    if (m_state != State::Browse) {
        const auto changed = m_changes.constFind(key);
        if (changed != m_changes.constEnd())
            return *changed;
        if (m_state == State::Insert)
            return {};
    }
    if (m_rowId < 0)
        throw ZirpaError(QStringLiteral("%1: no current row").arg(m_table));
    const QVariant v = m_row.value(key);
    return v.isNull() ? QVariant() : v;
}

void TableCursor::setValue(const QString& field, const QVariant& value)
{
    requireOpen();
    // Changes are collected only after append or edit.
    if (m_state == State::Browse)
        throw ZirpaError(QStringLiteral("%1: not in edit mode").arg(m_table));
    m_changes.insert(columnName(field).toLower(), value);
}

void TableCursor::append()
{
    requireOpen();
    m_changes.clear();
    m_state = State::Insert;
}

void TableCursor::edit()
{
    requireRow();
    m_changes.clear();
    m_state = State::Edit;
}

void TableCursor::cancel()
{
    m_changes.clear();
    m_state = State::Browse;
}

void TableCursor::post()
{
    requireOpen();
    if (m_state == State::Browse)
        return;
    QStringList columns;
    QVariantList values;
    // Columns and values are filled in the same loop, so the n-th value belongs to the n-th column
    // whatever order the hash gives.
    for (auto it = m_changes.constBegin(); it != m_changes.constEnd(); ++it) {
        columns << quoted(columnName(it.key()));
        values << it.value();
    }
    QSqlQuery query(m_db.connection());
    if (m_state == State::Insert) {
        // An append with nothing set still inserts a row, which takes each column's default.
        if (columns.isEmpty()) {
            query.prepare(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(m_table)));
        } else {
            QStringList marks;
            for (qsizetype i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(quoted(m_table), columns.join(u','), marks.join(u',')));
        }
    } else {
        // An edit with nothing changed writes nothing and only leaves edit mode.
        if (columns.isEmpty()) {
            cancel();
            return;
        }
        QStringList assignments;
        for (const QString& c : columns)
            assignments << c + QStringLiteral(" = ?");
        query.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                          .arg(quoted(m_table), assignments.join(u',')));
        // The rowid is bound last to match the WHERE clause after the SET list; e.g. two changed
        // fields bind three values.
        values << m_rowId;
    }
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec())
        RaiseSqlError(query.lastError());
    Database::noteWrite("post");

    // After an insert the new row becomes current. Either way the row is read back, so defaults
    // and the stored form of values show in value().
    qint64 rowId = m_rowId;
    if (m_state == State::Insert) {
        rowId = query.lastInsertId().toLongLong();
        m_lastInsertId = rowId;
    }
    m_changes.clear();
    m_state = State::Browse;
    loadRow(rowId);
}

void TableCursor::remove()
{
    requireRow();
    const qint64 removed = m_rowId;
    QSqlQuery query(m_db.connection());
    query.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(m_table)));
    query.addBindValue(removed);
    if (!query.exec())
        RaiseSqlError(query.lastError());
    Database::noteWrite("delete");
    m_changes.clear();
    m_state = State::Browse;
    // With m_rowId already -1, a delete that empties the table leaves the cursor at eof when both
    // moves find nothing.
    m_rowId = -1;
    m_row.clear();
    // Like the engine's cursor: the next row becomes current, else the prior one.
    if (!moveTo(QStringLiteral("rowid > ?"), QStringLiteral("ASC"), removed))
        moveTo(QStringLiteral("rowid < ?"), QStringLiteral("DESC"), removed);
}
