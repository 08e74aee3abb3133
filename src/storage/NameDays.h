#pragma once

#include <QString>

class TableCursor;

// The look-up key of a first name: folded to lower case, accented capitals
// included ("Ágota" and "ÁGOTA" give "ágota").
[[nodiscard]] QString NameDayKey(const QString& name);

// Moves the open name-day cursor to the name, without regard to letter case.
bool LocateNameDay(TableCursor& nevnap, const QString& name);

// Builds nevnap.abs from the schema and the names file (lines "Name;MM.DD*,...",
// "#" starts a comment line).
void CreateNameDayDatabase(const QString& fileName, const QString& schemaFile,
                           const QString& namesFile);
