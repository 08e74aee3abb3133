#include "storage/SearchCopies.h"

#include "common/ZirpaError.h"
#include "storage/Database.h"
#include "storage/SqlError.h"
#include "storage/Transaction.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace {

// Gives each temporary connection a distinct name, so two reads of the script at once do not
// collide.
QAtomicInt modelCounter;

// One table or trigger as the script defines it.
struct SchemaObject
{
    QString type;
    QString name;
    QString sql;
};

// The search table and the triggers on todo, read from the script run in a
// database of its own in memory: the script, not a second copy of it, says
// what they are.
QList<SchemaObject> searchObjectsOf(const QString& script)
{
    const QString connection =
        QStringLiteral("zirpa-search-script-%1").arg(modelCounter.fetchAndAddOrdered(1));
    QList<SchemaObject> objects;
    {
        QSqlDatabase model = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        model.setDatabaseName(QStringLiteral(":memory:"));
        QString failure;
        if (!model.open()) {
            failure = model.lastError().text();
        } else {
            sqlite3* sqlite = *static_cast<sqlite3* const*>(model.driver()->handle().data());
            char* error = nullptr;
            if (sqlite3_exec(sqlite, script.toUtf8().constData(), nullptr, nullptr, &error) !=
                SQLITE_OK) {
                failure = QString::fromUtf8(error ? error : "SQL error");
                sqlite3_free(error);
            } else {
                QSqlQuery query(model);
                // Sorting by type = 'trigger' puts the table first (false before true) and keeps
                // script order within each group, so the table is created before the triggers.
                query.prepare(QStringLiteral(
                    "SELECT type, name, sql FROM sqlite_master WHERE (type = 'table' AND name = ?) "
                    "OR (type = 'trigger' AND tbl_name = 'todo') ORDER BY type = 'trigger', "
                    "rowid"));
                query.addBindValue(QString::fromLatin1(kSearchCopyTable));
                if (!query.exec())
                    failure = query.lastError().text();
                while (query.next())
                    objects.push_back({query.value(0).toString(), query.value(1).toString(),
                                       query.value(2).toString()});
            }
        }
        // The connection is closed on both paths. On failure the handle is reset and the
        // connection removed before the throw, because the throw leaves the block early.
        model.close();
        if (!failure.isEmpty()) {
            model = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection);
            throw ZirpaError(failure);
        }
    }
    // Here model has gone out of scope, so no QSqlDatabase still refers to the connection being
    // removed.
    QSqlDatabase::removeDatabase(connection);
    return objects;
}

QStringList presentObjects(Database& database)
{
    QStringList names;
    QSqlQuery query(database.connection());
    query.setForwardOnly(true);
    if (!query.exec(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'trigger')")))
        RaiseSqlError(query.lastError());
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// The copies the triggers would have made, for every row there is.
void copyEveryRow(Database& database)
{
    const QString table = QString::fromLatin1(kSearchCopyTable);
    // Emptying the table first means rows copied earlier are not doubled when only a trigger was
    // missing.
    database.exec(QStringLiteral("DELETE FROM %1").arg(table));
    database.exec(QStringLiteral("INSERT INTO %1 (id, leiras, ugyintezo) "
                                 "SELECT id, UPPER(leiras), UPPER(ugyintezo) FROM todo")
                      .arg(table));
}

} // namespace

QStringList AddMissingSearchCopies(Database& database, const QString& script)
{
    const QStringList present = presentObjects(database);
    QList<SchemaObject> missing;
    for (const SchemaObject& object : searchObjectsOf(script)) {
        // Names compare without letter case, so a differently cased object already in the diary is
        // not created again.
        if (!present.contains(object.name, Qt::CaseInsensitive))
            missing.push_back(object);
    }
    QStringList added;
    if (missing.isEmpty())
        return added;
    Transaction transaction(database);
    for (const SchemaObject& object : missing) {
        database.exec(object.sql);
        added << object.name;
    }
    // The copies are refilled after the table and the triggers exist, inside the same transaction.
    copyEveryRow(database);
    transaction.commit();
    return added;
}
