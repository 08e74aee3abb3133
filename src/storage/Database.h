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

    // Prefer the Transaction guard to these. Transactions nest: an inner one
    // is a savepoint of the outer one.
    void beginTransaction();
    // Commits and flushes; an inner transaction only releases its savepoint.
    void commit();
    void rollback();
    [[nodiscard]] bool inTransaction() const { return m_depth > 0; }

    // Every statement that may change the file reports itself here once it has
    // run, and every commit once it is durable. Zirpa itself installs nothing;
    // the crash tests stop the program at a chosen write through it.
    using WriteHook = void (*)(const char* what);
    static void setWriteHook(WriteHook hook);
    static void noteWrite(const char* what);

    // True when another process holds the diary file open (its lock is
    // seen without taking one, so the file and its holder are not disturbed).
    // Only for a file this process does not have open: closing the probe's
    // descriptor would drop this process's own locks on it.
    [[nodiscard]] static bool isLockedElsewhere(const QString& fileName);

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
    // Raises when the engine's quick check finds the file damaged.
    void requireIntact();
    // Ends whatever transaction the engine still has open, after a failure.
    void abandonTransaction();
    void checkpointAfterCommit();
    QString m_connectionName;
    QString m_fileName;
    QSqlDatabase m_db;
    Access m_access = Access::Shared;
    QStringList m_requiredTables;
    int m_depth = 0;
};
