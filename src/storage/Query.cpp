/*
 * Wraps a forward-only QSqlQuery behind named parameters and a current-row flag. setSql and
 * setParam collect the text and the values, open or exec run them through run, and next, value and
 * valueAt read the rows. Column positions go into m_columns once per run, so a look-up by name
 * costs one hash search. Changing the text clears the parameters, so they must be set after
 * setSql.
 */
#include "storage/Query.h"

#include "common/ZirpaError.h"
#include "storage/Database.h"
#include "storage/SqlError.h"

#include <QSqlError>
#include <QSqlRecord>

Query::Query(Database& database) : m_db(database) {}

void Query::setSql(const QString& sql)
{
    // A statement still active from the earlier text is finished before the text changes, and the
    // old parameters go with it.
    close();
    m_sql = sql;
    m_params.clear();
}

void Query::setParam(const QString& name, const QVariant& value)
{
    // Keys are stored with the colon, so "id" and ":id" name the same value and a later call
    // replaces an earlier one.
    m_params.insert(name.startsWith(u':') ? name : u':' + name, value);
}

void Query::run()
{
    close();
    // A fresh QSqlQuery on each run drops the previous result; forward-only keeps the driver from
    // caching rows for going back.
    m_query = QSqlQuery(m_db.connection());
    m_query.setForwardOnly(true);
    if (!m_query.prepare(m_sql))
        RaiseSqlError(m_query.lastError());
    for (auto it = m_params.constBegin(); it != m_params.constEnd(); ++it)
        m_query.bindValue(it.key(), it.value());
    if (!m_query.exec())
        RaiseSqlError(m_query.lastError());
    m_columns.clear();
    const QSqlRecord record = m_query.record();
    for (int i = 0; i < record.count(); ++i)
        m_columns.insert(record.fieldName(i).toLower(), i);
}

void Query::open()
{
    run();
    m_open = true;
    // The first row is fetched here, so eof is already true when the statement returns no rows.
    m_onRow = m_query.next();
}

void Query::exec()
{
    run();
    m_open = false;
    Database::noteWrite("statement");
}

void Query::close()
{
    if (m_query.isActive())
        m_query.finish();
    m_open = false;
    m_onRow = false;
}

bool Query::next()
{
    // After close or exec m_open is false, so next returns false without touching the query.
    m_onRow = m_open && m_query.next();
    return m_onRow;
}

bool Query::hasColumn(const QString& column) const
{
    return columnIndex(column) >= 0;
}

int Query::columnIndex(const QString& column) const
{
    // Names compare without regard to case, as the engine's own look-up does.
    auto it = m_columns.constFind(column);
    if (it == m_columns.constEnd())
        it = m_columns.constFind(column.toLower());
    return it == m_columns.constEnd() ? -1 : *it;
}

QVariant Query::valueAt(int index) const
{
    if (!m_onRow)
        throw ZirpaError(QStringLiteral("no current row"));
    if (index < 0)
        return QVariant();
    const QVariant v = m_query.value(index);
    return v.isNull() ? QVariant() : v;
}

QVariant Query::value(const QString& column) const
{
    const int index = columnIndex(column);
    if (index < 0)
        throw ZirpaError(QStringLiteral("no such column: %1").arg(column));
    return valueAt(index);
}

qint64 Query::lastInsertId() const
{
    return m_query.lastInsertId().toLongLong();
}

int Query::rowsAffected() const
{
    return m_query.numRowsAffected();
}
