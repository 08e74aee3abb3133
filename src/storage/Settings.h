#pragma once

#include "storage/SettingKey.h"

#include <QString>
#include <QVariant>

class TDM;
class TableCursor;

// Settings are rows of table setup: nev, tipus ("logical", "string", "integer"
// or "memo") and one value field per type; SettingKey lists the rows.
// Every operation has two forms: one given the data module, which works on its
// cursor Tsetup (SSajatunitSetupNotExists when that is not open), and one given
// a settings cursor directly, for the components that are handed one.
// A missing row raises SSajatunitFieldNotExists; a value that is null or does
// not convert to the type asked for raises SSajatunitWrongValue. Every
// operation leaves the cursor on the setting's row.

[[nodiscard]] bool ReadBool(TDM& dm, SettingKey key);
[[nodiscard]] bool ReadBool(TableCursor& setup, SettingKey key);
[[nodiscard]] int ReadInt(TDM& dm, SettingKey key);
[[nodiscard]] int ReadInt(TableCursor& setup, SettingKey key);
[[nodiscard]] QString ReadText(TDM& dm, SettingKey key);
[[nodiscard]] QString ReadText(TableCursor& setup, SettingKey key);

// ReadInt, or the setting's own fallback (SettingDefinition::fallback) when it
// cannot be read for any reason; a setting without one raises as ReadInt does.
[[nodiscard]] int ReadIntOrFallback(TDM& dm, SettingKey key);
[[nodiscard]] int ReadIntOrFallback(TableCursor& setup, SettingKey key);

// Stores the value into the field that the row's tipus names, converted to
// that field's type, and posts the row at once. An unknown tipus changes
// nothing; a value that does not convert raises and writes nothing.
void WriteSetting(TDM& dm, SettingKey key, bool value);
void WriteSetting(TDM& dm, SettingKey key, int value);
void WriteSetting(TDM& dm, SettingKey key, qint64 value);
void WriteSetting(TDM& dm, SettingKey key, const QString& value);
void WriteSetting(TableCursor& setup, SettingKey key, bool value);
void WriteSetting(TableCursor& setup, SettingKey key, int value);
void WriteSetting(TableCursor& setup, SettingKey key, qint64 value);
void WriteSetting(TableCursor& setup, SettingKey key, const QString& value);
// A text literal would otherwise be taken for a bool.
void WriteSetting(TDM& dm, SettingKey key, const char* value) = delete;
void WriteSetting(TableCursor& setup, SettingKey key, const char* value) = delete;

// By a setting's name: the name goes through SettingKeyNamed, so only the rows
// of SettingKey are reachable and any other name fails like a missing row.
// Reading gives the raw value of the field that tipus names (null for an
// unknown tipus); writing converts as above.
[[nodiscard]] QVariant ReadSetting(TDM& dm, const QString& name);
[[nodiscard]] QVariant ReadSetting(TableCursor& setup, const QString& name);
void WriteSetting(TDM& dm, const QString& name, const QVariant& value);
void WriteSetting(TableCursor& setup, const QString& name, const QVariant& value);
