#pragma once

#include <QString>

// Builds a new database file from an SQL script (data/schema.sql for a diary).
// The file is built beside the target and renamed into place, so a failed
// build never leaves a half-made database; an existing file is replaced.
void CreateDatabaseFromScript(const QString& fileName, const QString& scriptFile);

[[nodiscard]] QString ReadTextFile(const QString& fileName);
