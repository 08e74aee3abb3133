#pragma once

#include <QString>
#include <QStringList>

class Database;

// Builds a new database file from an SQL script (data/schema.sql for a diary).
// The file is built beside the target and renamed into place, so a failed
// build never leaves a half-made database; an existing file is replaced.
void CreateDatabaseFromScript(const QString& fileName, const QString& scriptFile);

[[nodiscard]] QString ReadTextFile(const QString& fileName);

// data/schema.sql as this program was built with it.
[[nodiscard]] QString DiarySchemaScript();

// Gives an open database what the script defines and the database lacks: the
// columns of the tables it has, the indexes, and the setup rows (by nev), the
// latter with the script's values. Nothing already there is changed and no
// table is created, so running it again adds nothing. Everything is added in
// one transaction, and nothing is written when nothing is missing. Returns
// what was added ("todo.run", "idxUid", "setup.hangok"); errors are raised
// and leave the database as it was.
QStringList AddMissingSchemaParts(Database& database, const QString& script);
