#include "storage/Database.h"

#include "common/TextConstants.h"
#include "common/ZirpaError.h"
#include "storage/SqlError.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

QAtomicInt connectionCounter;
Database::WriteHook writeHook = nullptr;

// UPPER and LOWER of the engine only know ASCII; the diary's texts are
// Hungarian, so the connection gets Unicode-aware ones under the same names.
void changeCase(sqlite3_context* context, int argc, sqlite3_value** argv, bool upper)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    const QString value = QString::fromUtf8(text, bytes);
    const QByteArray changed = (upper ? value.toUpper() : value.toLower()).toUtf8();
    sqlite3_result_text(context, changed.constData(), int(changed.size()), SQLITE_TRANSIENT);
}

void unicodeUpper(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    changeCase(context, argc, argv, true);
}

void unicodeLower(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    changeCase(context, argc, argv, false);
}

sqlite3* sqliteHandle(QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    return *static_cast<sqlite3* const*>(handle.data());
}

QString uriFor(const QString& fileName, Database::Access access)
{
    QString uri =
        QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()).toString(QUrl::FullyEncoded);
    switch (access) {
    case Database::Access::ReadOnly:
        return uri + QStringLiteral("?mode=ro");
    case Database::Access::Create:
        return uri + QStringLiteral("?mode=rwc");
    case Database::Access::Exclusive:
    case Database::Access::Shared:
        break;
    }
    return uri + QStringLiteral("?mode=rw");
}

// The diary's own problems are reported before any language is known (the
// language setting lives in the diary), so these texts carry both languages.
QString readOnlyText(const QString& path, bool folder)
{
    return folder
               ? QStringLiteral("The folder %1 is read-only: Zirpa cannot write its diary there.\n"
                                "A(z) %1 mappa csak olvasható: a Zirpa nem tud írni benne.")
                     .arg(path)
               : QStringLiteral("The file %1 is read-only: Zirpa cannot write to it.\n"
                                "A(z) %1 fájl csak olvasható: a Zirpa nem tud írni bele.")
                     .arg(path);
}

QString damagedText(const QString& path)
{
    return QStringLiteral("The diary file %1 is damaged. Zirpa does not change it; restore a copy "
                          "of it from your backup.\n"
                          "A(z) %1 adatbázisfájl megsérült. A Zirpa nem módosítja; állítson vissza "
                          "róla egy biztonsági másolatot!")
        .arg(path);
}

// SQLite opens a file it may not write read-only without a word and fails at
// the first write with "disk I/O error"; say what is wrong instead. The WAL
// file beside the diary needs the folder to be writable too.
void requireWritable(const QString& fileName)
{
    const QFileInfo file(fileName);
    if (::access(QFile::encodeName(file.absoluteFilePath()).constData(), W_OK) != 0)
        throw ZirpaError(readOnlyText(file.absoluteFilePath(), false));
    if (::access(QFile::encodeName(file.absolutePath()).constData(), W_OK) != 0)
        throw ZirpaError(readOnlyText(file.absolutePath(), true));
}

} // namespace

Database::Database(const QString& purpose)
    : m_connectionName(
          QStringLiteral("zirpa-%1-%2").arg(purpose).arg(connectionCounter.fetchAndAddOrdered(1)))
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
}

Database::~Database()
{
    try {
        close();
    } catch (const ZirpaError&) {
        // a database that cannot be flushed any more is closed regardless
    }
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void Database::open(Access access, const QStringList& requiredTables)
{
    if (isOpen())
        close();
    m_access = access;
    m_requiredTables = requiredTables;
    if (access != Access::Create) {
        if (!QFileInfo(m_fileName).isFile())
            throw ZirpaError(ConstText(u"SXZirpaFileMissing", {m_fileName}));
        if (access != Access::ReadOnly)
            requireWritable(m_fileName);
    }
    m_db.setDatabaseName(uriFor(m_fileName, access));
    // A diary held by another process is reported after a short wait, not five seconds.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=1500"));
    if (!m_db.open())
        RaiseSqlError(m_db.lastError());
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(sqliteHandle(m_db), "upper", 1, flags, nullptr, &unicodeUpper, nullptr,
                            nullptr);
    sqlite3_create_function(sqliteHandle(m_db), "lower", 1, flags, nullptr, &unicodeLower, nullptr,
                            nullptr);
    try {
        // Before the first read: a diary in WAL mode then keeps its index in
        // memory, with no -shm file beside it.
        if (access == Access::Exclusive)
            exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        // The first read tells a corrupt or foreign file from a database.
        QSqlQuery probe(m_db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
            RaiseSqlError(probe.lastError());
        probe.finish();
        const QStringList tables = m_db.tables();
        for (const QString& table : requiredTables) {
            if (!tables.contains(table))
                throw ZirpaError(QStringLiteral("%1: no table %2").arg(m_fileName, table));
        }
        // The diary is checked before anything writes to it: a damaged page
        // would otherwise surface at some later read, in the middle of work.
        if (access == Access::Exclusive)
            requireIntact();
        applyAccessPragmas();
    } catch (const ZirpaError&) {
        m_db.close();
        throw;
    }
}

void Database::applyAccessPragmas()
{
    if (m_access == Access::ReadOnly)
        return;
    exec(QStringLiteral("PRAGMA synchronous = FULL"));
    if (m_access != Access::Exclusive)
        return;
    QSqlQuery mode(m_db);
    if (!mode.exec(QStringLiteral("PRAGMA journal_mode = WAL")))
        RaiseSqlError(mode.lastError());
    mode.finish();
    // Take the lock now and keep it for the whole run: no other process may
    // open the diary while Zirpa works with it.
    exec(QStringLiteral("BEGIN EXCLUSIVE"));
    exec(QStringLiteral("COMMIT"));
}

void Database::requireIntact()
{
    QSqlQuery check(m_db);
    if (!check.exec(QStringLiteral("PRAGMA quick_check(1)")))
        throw ZirpaError(damagedText(m_fileName) + QStringLiteral("\n\n") +
                         check.lastError().databaseText());
    const QString verdict = check.next() ? check.value(0).toString() : QString();
    check.finish();
    if (verdict != u"ok")
        throw ZirpaError(damagedText(m_fileName) + QStringLiteral("\n\n") + verdict);
}

bool Database::isOpen() const
{
    return m_db.isOpen();
}

void Database::flush()
{
    if (!isOpen() || m_access == Access::ReadOnly)
        return;
    QSqlQuery checkpoint(m_db);
    if (!checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
        RaiseSqlError(checkpoint.lastError());
    checkpoint.finish();
}

void Database::close()
{
    if (!isOpen())
        return;
    if (m_depth > 0) {
        m_db.rollback();
        m_depth = 0;
    }
    m_db.close();
}

void Database::beginTransaction()
{
    if (m_depth == 0) {
        if (!m_db.transaction())
            RaiseSqlError(m_db.lastError());
    } else {
        exec(QStringLiteral("SAVEPOINT zirpa_%1").arg(m_depth));
    }
    ++m_depth;
}

void Database::commit()
{
    if (m_depth == 0)
        throw ZirpaError(QStringLiteral("%1: no transaction to commit").arg(m_fileName));
    if (m_depth > 1) {
        exec(QStringLiteral("RELEASE zirpa_%1").arg(m_depth - 1));
        --m_depth;
        return;
    }
    if (!m_db.commit()) {
        // A commit the engine refused (busy, disk full) leaves its transaction
        // open: drop it, so the next change does not nest inside it.
        const QSqlError error = m_db.lastError();
        abandonTransaction();
        RaiseSqlError(error);
    }
    m_depth = 0;
    noteWrite("commit");
    checkpointAfterCommit();
}

void Database::rollback()
{
    if (m_depth == 0)
        return;
    if (m_depth > 1) {
        try {
            exec(QStringLiteral("ROLLBACK TO zirpa_%1").arg(m_depth - 1));
            exec(QStringLiteral("RELEASE zirpa_%1").arg(m_depth - 1));
        } catch (const ZirpaError&) {
            // Half of an inner change must never be committed by the outer one.
            abandonTransaction();
            throw;
        }
        --m_depth;
        return;
    }
    m_depth = 0;
    if (!m_db.rollback())
        RaiseSqlError(m_db.lastError());
}

void Database::abandonTransaction()
{
    m_db.rollback(); // fails only when the engine already ended it
    m_depth = 0;
}

void Database::checkpointAfterCommit()
{
    // The change is durable in the write-ahead log once COMMIT returned; a
    // checkpoint that fails now (a full disk) is retried by the next one and
    // must not report the saved change as failed.
    try {
        flush();
    } catch (const ZirpaError&) {
    }
}

void Database::setWriteHook(WriteHook hook)
{
    writeHook = hook;
}

void Database::noteWrite(const char* what)
{
    if (writeHook)
        writeHook(what);
}

bool Database::isLockedElsewhere(const QString& fileName)
{
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Every connection of the engine holds at least a read lock on these bytes
    // (its lock range begins at the 1 GiB "pending byte") while it has the file open in
    // exclusive mode; asking for a write lock there reports any holder.
    struct flock probe
    {
    };
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0x40000000;
    probe.l_len = 512;
    const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

void Database::repairInPlace()
{
    const QString tmp = m_fileName + QStringLiteral(".tmp");
    const Access access = m_access;
    QFile::remove(tmp);
    {
        QSqlQuery vacuum(m_db);
        vacuum.prepare(QStringLiteral("VACUUM INTO ?"));
        vacuum.addBindValue(tmp);
        if (!vacuum.exec()) {
            const QSqlError error = vacuum.lastError();
            QFile::remove(tmp);
            RaiseSqlError(error);
        }
    }
    flush();
    close();
    // rename(2) replaces the file atomically: either the old or the new one is there.
    if (std::rename(QFile::encodeName(tmp).constData(),
                    QFile::encodeName(m_fileName).constData()) != 0) {
        QFile::remove(tmp);
        open(access, m_requiredTables);
        throw ZirpaError(
            QStringLiteral("%1: %2").arg(m_fileName, QString::fromLocal8Bit(strerror(errno))));
    }
    open(access, m_requiredTables);
}

void Database::exec(const QString& sql)
{
    QSqlQuery query(m_db);
    if (!query.exec(sql))
        RaiseSqlError(query.lastError());
    noteWrite("statement");
}

void Database::execScript(const QString& script)
{
    sqlite3* sqlite = sqliteHandle(m_db);
    if (!sqlite)
        throw ZirpaError(QStringLiteral("no database connection"));
    char* error = nullptr;
    if (sqlite3_exec(sqlite, script.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString text = QString::fromUtf8(error ? error : "SQL error");
        sqlite3_free(error);
        throw ZirpaError(text);
    }
}

QStringList Database::columnsOf(const QString& table)
{
    QStringList columns;
    const QSqlRecord record = m_db.record(table);
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    return columns;
}
