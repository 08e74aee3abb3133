#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class Database;

// An SQL statement with named parameters (":name"). Values are always bound,
// never pasted into the text.
class Query
{
public:
    explicit Query(Database& database);

    void setSql(const QString& sql);
    [[nodiscard]] const QString& sql() const { return m_sql; }
    void setParam(const QString& name, const QVariant& value);
    void clearParams() { m_params.clear(); }

    // Runs a statement that returns rows and moves to the first one.
    void open();
    // Runs a statement that returns none.
    void exec();
    void close();
    [[nodiscard]] bool isOpen() const { return m_open; }

    [[nodiscard]] bool eof() const { return !m_onRow; }
    bool next();
    [[nodiscard]] QVariant value(const QString& column) const;
    // Whether the statement selects the column (names compare without case).
    [[nodiscard]] bool hasColumn(const QString& column) const;
    // The column's position in the result, -1 when the statement does not
    // select it; a reader of many rows looks its columns up once.
    [[nodiscard]] int columnIndex(const QString& column) const;
    // The value at a position from columnIndex; null for -1.
    [[nodiscard]] QVariant valueAt(int index) const;

    [[nodiscard]] qint64 lastInsertId() const;
    [[nodiscard]] int rowsAffected() const;

private:
    void run();

    Database& m_db;
    QString m_sql;
    QVariantMap m_params;
    QSqlQuery m_query;
    // Column positions by lower-case name, read once per run: asking the
    // engine's record for every value copied the whole row each time.
    QHash<QString, int> m_columns;
    bool m_open = false;
    bool m_onRow = false;
};
