#pragma once

#include <QString>
#include <QVariantMap>

class Database;
struct sqlite3_stmt;

// Steps through the rows of a statement with the engine's own interface and
// reads columns as numbers where they are asked for. Qt SQL makes a QVariant
// of every value of every row; a statement that hands over tens of thousands
// of rows of numbers (the list's ids) is read several times faster this way.
// Read-only statements only: nothing here reports a write.
class NumberScan
{
public:
    // Prepares the statement and binds the values by name (":name" or "name");
    // a name the statement does not use is ignored. Errors raise ZirpaError.
    NumberScan(Database& database, const QString& sql, const QVariantMap& params);
    ~NumberScan();
    NumberScan(const NumberScan&) = delete;
    NumberScan& operator=(const NumberScan&) = delete;

    // Moves to the next row; false after the last one. Errors raise ZirpaError.
    bool next();

    // The column of the current row as a whole number: a fraction is cut,
    // text is read as far as it is a number, null is 0.
    [[nodiscard]] qint64 integer(int column) const;
    // The column as the engine's SUM counts it: text and bytes as the number
    // they begin with, null as 0.
    [[nodiscard]] double number(int column) const;

private:
    sqlite3_stmt* m_statement = nullptr;
};
