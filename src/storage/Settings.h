#pragma once

#include <QString>
#include <QVariant>

class TDM;
class TableCursor;

// Settings are rows of table setup: nev, tipus ("logical", "string", "integer"
// or "memo") and one value field per type. Names are compared exactly.
// A missing row raises SSajatunitFieldNotExists; both operations leave the
// cursor on the setting's row.

// The value of the field that tipus names; null for an unknown tipus.
[[nodiscard]] QVariant ReadSetting(TDM& dm, const QString& name);
[[nodiscard]] QVariant ReadSetting(TableCursor& setup, const QString& name);

// Stores the value, converted to the field's type, and posts the row at once.
// An unknown tipus changes nothing; a value that does not fit raises.
void WriteSetting(TDM& dm, const QString& name, const QVariant& value);
void WriteSetting(TableCursor& setup, const QString& name, const QVariant& value);
