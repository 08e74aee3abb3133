#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// One SQLite database file and its connection. Opening never creates a file
// (except in Create mode), so a missing diary is reported, not replaced.
class Database
{
public:
    enum class Access {
        Exclusive, // the diary: no other process may read or write it while it is open
        Shared,
        ReadOnly,
        Create // used when a template database is built
    };

    explicit Database(const QString& purpose);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void setFileName(const QString& fileName) { m_fileName = fileName; }
    [[nodiscard]] const QString& fileName() const { return m_fileName; }

    // Opens the file; every table in requiredTables must be there, otherwise the
    // file is closed again untouched and an error raised.
    void open(Access access, const QStringList& requiredTables = {});
    [[nodiscard]] bool isOpen() const;
    // Writes every committed change into the database file itself.
    void flush();
    void close();

    void beginTransaction();
    // Commits and flushes.
    void commit();
    void rollback();
    [[nodiscard]] bool inTransaction() const { return m_inTransaction; }

    // Rebuilds the file through "<file>.tmp", which replaces it on success; the
    // database is open again afterwards with the same access.
    void repairInPlace();

    // Runs one statement without result rows.
    void exec(const QString& sql);
    // Runs a whole script of statements.
    void execScript(const QString& script);

    [[nodiscard]] QSqlDatabase& connection() { return m_db; }
    [[nodiscard]] QStringList columnsOf(const QString& table);

private:
    void applyAccessPragmas();
    QString m_connectionName;
    QString m_fileName;
    QSqlDatabase m_db;
    Access m_access = Access::Shared;
    QStringList m_requiredTables;
    bool m_inTransaction = false;
};
