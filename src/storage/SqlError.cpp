/*
 * Turns a failed SQL call into a ZirpaError, preferring the database's own message.
 */
#include "storage/SqlError.h"

#include "common/ZirpaError.h"

#include <QSqlError>

void RaiseSqlError(const QSqlError& error)
{
    const QString text = error.databaseText();
    throw ZirpaError(text.isEmpty() ? error.text() : text);
}
