/*
 * Compares an SQL script with an existing database by running the script in a private in-memory
 * SQLite connection and reading that connection's catalogue. Three collectors list the columns,
 * indexes and setup rows the database lacks, each as an Addition whose apply closure makes the
 * change. AddMissingSchemaParts gathers all three for the tables both sides have, then applies
 * them in order inside one Transaction. CreateDatabaseFromScript builds a new file under a
 * ".building" name and renames it onto the target only after it is closed.
 */
#include "storage/SchemaScript.h"

#include "common/ZirpaError.h"
#include "storage/Database.h"
#include "storage/Query.h"
#include "storage/SqlError.h"
#include "storage/Transaction.h"

#include <QAtomicInt>
#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <functional>

namespace {

// Numbers each in-memory model, so two models alive at the same time get distinct Qt connection
// names.
QAtomicInt scriptModelCounter;

QString quoted(const QString& identifier)
{
    return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Runs a query that returns rows and hands each row to the visitor.
void forEachRow(QSqlDatabase& db, const QString& sql, const std::function<void(QSqlQuery&)>& visit)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        RaiseSqlError(query.lastError());
    while (query.next())
        visit(query);
}

QStringList firstColumn(QSqlDatabase& db, const QString& sql)
{
    QStringList values;
    forEachRow(db, sql, [&](QSqlQuery& row) { values << row.value(0).toString(); });
    return values;
}

QStringList tablesOf(QSqlDatabase& db)
{
    // Rowid order keeps the tables in the order the script created them; names starting with
    // sqlite_ are the engine's own tables.
    return firstColumn(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                          "AND name NOT LIKE 'sqlite_%' ORDER BY rowid"));
}

// The script's database, built in memory so that the script itself, not a
// second description of it, says what a diary holds.
class ScriptModel
{
public:
    explicit ScriptModel(const QString& script)
        : m_name(QStringLiteral("zirpa-script-%1").arg(scriptModelCounter.fetchAndAddOrdered(1)))
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(QStringLiteral(":memory:"));
        if (!m_db.open())
            RaiseSqlError(m_db.lastError());
        const QVariant handle = m_db.driver()->handle();
        // The driver's handle holds the raw sqlite3 pointer; sqlite3_exec runs a script of many
        // statements, where one QSqlQuery::exec runs only one.
        sqlite3* sqlite = *static_cast<sqlite3* const*>(handle.data());
        char* error = nullptr;
        if (sqlite3_exec(sqlite, script.toUtf8().constData(), nullptr, nullptr, &error) !=
            SQLITE_OK) {
            // The engine's message is copied before sqlite3_free releases it, and a null message
            // still gives a text.
            const QString text = QString::fromUtf8(error ? error : "SQL error");
            sqlite3_free(error);
            throw ZirpaError(text);
        }
    }
    ~ScriptModel()
    {
        m_db.close();
        // The handle is reset before removeDatabase, because Qt warns when a connection is removed
        // while a QSqlDatabase still refers to it.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    ScriptModel(const ScriptModel&) = delete;
    ScriptModel& operator=(const ScriptModel&) = delete;

    QSqlDatabase& db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// One change that the script asks for and the database lacks.
struct Addition
{
    // The name reported to the caller: "table.column", the index name, or "setup." plus the row's
    // nev.
    QString what;
    std::function<void(Database&)> apply;
};

void missingColumns(QSqlDatabase& model, Database& database, const QStringList& tables,
                    QList<Addition>& additions)
{
    for (const QString& table : tables) {
        const QStringList present = database.columnsOf(table);
        forEachRow(
            model, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)),
            [&](QSqlQuery& column) {
                // The table_info columns are 1 name, 2 declared type, 3 not-null flag and 4
                // default as written in the script.
                const QString name = column.value(1).toString();
                // A column present under another letter case counts as present.
                if (present.contains(name, Qt::CaseInsensitive))
                    return;
                QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                  .arg(quoted(table), quoted(name), column.value(2).toString());
                if (column.value(3).toInt() != 0)
                    sql += QStringLiteral(" NOT NULL");
                if (!column.value(4).isNull())
                    sql += QStringLiteral(" DEFAULT ") + column.value(4).toString();
                // The statement is built now and captured by value, so apply needs neither the
                // model nor a query.
                additions.push_back({table + u'.' + name, [sql](Database& db) { db.exec(sql); }});
            });
    }
}

void missingIndexes(QSqlDatabase& model, Database& database, const QStringList& tables,
                    QList<Addition>& additions)
{
    const QStringList present =
        firstColumn(database.connection(),
                    QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    forEachRow(model,
               QStringLiteral("SELECT name, tbl_name, sql FROM sqlite_master "
                              "WHERE type = 'index' AND sql IS NOT NULL ORDER BY rowid"),
               [&](QSqlQuery& index) {
                   const QString name = index.value(0).toString();
                   // Indexes on tables the diary lacks are skipped because no table is created.
                   // Indexes the engine makes by itself have a null sql and are filtered out by
                   // the query.
                   if (present.contains(name, Qt::CaseInsensitive) ||
                       !tables.contains(index.value(1).toString()))
                       return;
                   const QString sql = index.value(2).toString();
                   additions.push_back({name, [sql](Database& db) { db.exec(sql); }});
               });
}

void missingSetupRows(QSqlDatabase& model, Database& database, const QStringList& tables,
                      QList<Addition>& additions)
{
    const QString setup = QStringLiteral("setup");
    // Rows are compared only when both the script and the diary have a setup table.
    if (!tables.contains(setup))
        return;
    const QStringList present =
        firstColumn(database.connection(), QStringLiteral("SELECT nev FROM setup"));
    forEachRow(model, QStringLiteral("SELECT * FROM setup ORDER BY rowid"), [&](QSqlQuery& row) {
        const QString nev = row.value(QStringLiteral("nev")).toString();
        if (present.contains(nev))
            return;
        // Every column of the script's row is copied and bound as :v0, :v1 and so on, so the
        // values keep their types instead of being pasted into the text.
        const QSqlRecord record = row.record();
        QStringList columns;
        QStringList params;
        QVariantList values;
        for (int i = 0; i < record.count(); ++i) {
            columns << quoted(record.fieldName(i));
            params << QStringLiteral(":v%1").arg(i);
            values << row.value(i);
        }
        const QString sql = QStringLiteral("INSERT INTO setup (%1) VALUES (%2)")
                                .arg(columns.join(u','), params.join(u','));
        // The values are captured by value; setParam adds the colon to the "v0" style names.
        additions.push_back({setup + u'.' + nev, [sql, values](Database& db) {
                                 Query insert(db);
                                 insert.setSql(sql);
                                 for (int i = 0; i < values.size(); ++i)
                                     insert.setParam(QStringLiteral("v%1").arg(i), values[i]);
                                 insert.exec();
                             }});
    });
}

} // namespace

QString ReadTextFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ZirpaError(QStringLiteral("%1: %2").arg(fileName, file.errorString()));
    return QString::fromUtf8(file.readAll());
}

QString DiarySchemaScript()
{
    // The script is read from the Qt resource compiled into the program.
    return ReadTextFile(QStringLiteral(":/zirpa/schema.sql"));
}

void CreateDatabaseFromScript(const QString& fileName, const QString& scriptFile)
{
    const QString script = ReadTextFile(scriptFile);
    const QString building = fileName + QStringLiteral(".building");
    // A file left by an interrupted build is removed first, so the build starts from no file.
    QFile::remove(building);
    {
        // The inner block destroys the Database before the rename, so the file is no longer held
        // open when it is moved.
        Database db(QStringLiteral("build"));
        db.setFileName(building);
        db.open(Database::Access::Create);
        db.execScript(script);
        db.flush();
        db.close();
    }
    // The target is removed first because QFile::rename does not overwrite an existing file.
    QFile::remove(fileName);
    if (!QFile::rename(building, fileName))
        throw ZirpaError(QStringLiteral("%1: cannot be written").arg(fileName));
}

QStringList AddMissingSchemaParts(Database& database, const QString& script)
{
    ScriptModel model(script);
    const QStringList diaryTables = tablesOf(database.connection());
    QStringList tables;
    for (const QString& table : tablesOf(model.db())) {
        if (diaryTables.contains(table, Qt::CaseInsensitive))
            tables << table;
    }
    // Columns first: an index or a row may need one of them.
    QList<Addition> additions;
    missingColumns(model.db(), database, tables, additions);
    missingIndexes(model.db(), database, tables, additions);
    missingSetupRows(model.db(), database, tables, additions);

    QStringList added;
    // When nothing is missing no transaction is begun, so nothing is written.
    if (additions.isEmpty())
        return added;
    Transaction transaction(database);
    // commit is reached only after every apply has succeeded; an exception from any of them skips
    // it.
    for (const Addition& addition : additions) {
        addition.apply(database);
        added << addition.what;
    }
    transaction.commit();
    return added;
}
