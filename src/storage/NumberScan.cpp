/*
 * Runs one SQL statement straight through the SQLite C interface on a Database's own connection,
 * without QSqlQuery, and gives its rows out as integer and double columns. The constructor
 * prepares the statement and binds the named parameters; next() steps to a row, integer() and
 * number() read it, and the destructor finalizes. Each engine failure becomes a ZirpaError with
 * the engine's message.
 */
#include "storage/NumberScan.h"

#include "common/ZirpaError.h"
#include "storage/Database.h"

#include <QSqlDriver>

#include <sqlite3.h>

namespace {

sqlite3* handleOf(Database& database)
{
    const QVariant handle = database.connection().driver()->handle();
    // An invalid handle and a null one both end in the error below.
    sqlite3* sqlite = handle.isValid() ? *static_cast<sqlite3* const*>(handle.data()) : nullptr;
    if (!sqlite)
        throw ZirpaError(QStringLiteral("no database connection"));
    return sqlite;
}

[[noreturn]] void raise(sqlite3* sqlite)
{
    throw ZirpaError(QString::fromUtf8(sqlite3_errmsg(sqlite)));
}

// The same storage classes Qt's own driver binds a value with.
int bind(sqlite3_stmt* statement, int position, const QVariant& value)
{
    // A null value binds as SQL NULL whatever its type.
    if (value.isNull())
        return sqlite3_bind_null(statement, position);
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, position, value.toDouble());
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(statement, position, value.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // Values above the signed 64-bit range wrap to negative numbers.
        return sqlite3_bind_int64(statement, position, qint64(value.toULongLong()));
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(statement, position, bytes.constData(),
                                   sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QString text = value.toString();
        // The length is given in bytes, two per UTF-16 unit.
        return sqlite3_bind_text16(statement, position, text.utf16(), int(text.size() * 2),
                                   SQLITE_TRANSIENT);
    }
    }
}

} // namespace

NumberScan::NumberScan(Database& database, const QString& sql, const QVariantMap& params)
{
    sqlite3* sqlite = handleOf(database);
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(sqlite, text.constData(), int(text.size()), &m_statement, nullptr) !=
        SQLITE_OK) {
        // A half-made statement is finalized here, because a constructor that throws never reaches
        // the destructor.
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        raise(sqlite);
    }
    // Preparing succeeds without a statement when the SQL is empty or only comments.
    if (!m_statement)
        throw ZirpaError(QStringLiteral("no statement in: %1").arg(sql));
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        // Keys work with or without the colon: "id" is looked up as ":id". A key the SQL does not
        // use has index 0 and is skipped; a parameter with no key stays NULL.
        const QByteArray name = (it.key().startsWith(u':') ? it.key() : u':' + it.key()).toUtf8();
        const int position = sqlite3_bind_parameter_index(m_statement, name.constData());
        if (position > 0 && bind(m_statement, position, it.value()) != SQLITE_OK) {
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
            raise(sqlite);
        }
    }
}

NumberScan::~NumberScan()
{
    sqlite3_finalize(m_statement);
}

bool NumberScan::next()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    // The message comes from the connection the statement belongs to.
    raise(sqlite3_db_handle(m_statement));
}

qint64 NumberScan::integer(int column) const
{
    // Columns count from 0 and are read from the row for which next() last returned true; a NULL
    // column reads as 0.
    return sqlite3_column_int64(m_statement, column);
}

double NumberScan::number(int column) const
{
    return sqlite3_column_double(m_statement, column);
}
