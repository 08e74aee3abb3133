/*
 * Reads and writes diary settings kept as rows of table setup: nev names the row, tipus names its
 * type, and the value sits in the matching v_ field. Each access goes through a TableCursor.
 * moveToSetting locates the row, its tipus picks the field, and convertedTo turns a value into the
 * needed type or reports that it does not convert. The typed functions go by SettingKey; the
 * QString ones accept only names SettingKeyNamed knows. Each TDM overload uses dm.Tsetup and
 * raises unless it is open.
 */
#include "storage/Settings.h"

#include "common/TextConstants.h"
#include "common/ZirpaError.h"
#include "storage/TDM.h"
#include "storage/TableCursor.h"

#include <optional>

namespace {

constexpr SettingType kTypes[] = {SettingType::Logical, SettingType::String, SettingType::Integer,
                                  SettingType::Memo};

// The type a row's tipus names; none for any other text (letter case counts).
std::optional<SettingType> typeNamed(const QString& tipus)
{
    // The comparison is exact, so a tipus of "Logical" matches no type.
    for (const SettingType type : kTypes) {
        if (tipus == SettingTypeName(type))
            return type;
    }
    return std::nullopt;
}

QString valueFieldOf(SettingType type)
{
    // For example, Integer gives "v_integer".
    return QStringLiteral("v_") + SettingTypeName(type).toString();
}

TableCursor& settingsCursorOf(TDM& dm)
{
    if (!dm.Tsetup.isOpen())
        throw ZirpaError(ConstText(u"SSajatunitSetupNotExists"));
    return dm.Tsetup;
}

// The row's type, with the cursor moved onto it; none for an unknown tipus.
std::optional<SettingType> moveToSetting(TableCursor& setup, const QString& name)
{
    // A missing row raises an error. A row with an unknown tipus gives none, which readRow turns
    // into a null value and writeRow into no write at all.
    if (!setup.locate(QStringLiteral("nev"), name))
        throw ZirpaError(ConstText(u"SSajatunitFieldNotExists", {name}));
    return typeNamed(setup.value(QStringLiteral("tipus")).toString());
}

[[noreturn]] void raiseWrongValue(const QString& name, const QVariant& value)
{
    throw ZirpaError(ConstText(u"SSajatunitWrongValue", {name, value.toString()}));
}

// The value as the given type; none when it does not convert. Booleans are
// also taken from 1/0 and true/false, so a value read back from the engine
// (an integer or a text) converts like one set by the program.
std::optional<QVariant> convertedTo(SettingType type, const QVariant& value)
{
    switch (type) {
    case SettingType::Logical: {
        if (value.typeId() == QMetaType::Bool)
            return value;
        // For example " TRUE " becomes "true" and gives true, while "yes" gives none.
        const QString text = value.toString().trimmed().toLower();
        if (text == u"1" || text == u"true")
            return QVariant(true);
        if (text == u"0" || text == u"false")
            return QVariant(false);
        return std::nullopt;
    }
    case SettingType::Integer: {
        // true gives 1. Text such as "12 " gives 12, while "12.5" does not convert and gives none.
        if (value.typeId() == QMetaType::Bool)
            return QVariant(value.toBool() ? 1 : 0);
        bool ok = false;
        const int number = value.toString().trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        return QVariant(number);
    }
    case SettingType::String:
    case SettingType::Memo:
        break;
    }
    // String and Memo take any value as its text.
    return QVariant(value.toString());
}

QVariant readRow(TableCursor& setup, const QString& name)
{
    const std::optional<SettingType> type = moveToSetting(setup, name);
    if (!type)
        return {};
    return setup.value(valueFieldOf(*type));
}

void writeRow(TableCursor& setup, const QString& name, const QVariant& value)
{
    const std::optional<SettingType> type = moveToSetting(setup, name);
    if (!type)
        return;
    QVariant stored;
    // A null value is stored as null without conversion, which clears the field.
    if (!value.isNull()) {
        const std::optional<QVariant> converted = convertedTo(*type, value);
        if (!converted)
            raiseWrongValue(name, value);
        stored = *converted;
    }
    setup.edit();
    // If setValue or post fails, the edit is cancelled so the shared cursor is not left in edit
    // mode.
    try {
        setup.setValue(valueFieldOf(*type), stored);
        setup.post();
    } catch (const ZirpaError&) {
        setup.cancel();
        throw;
    }
}

// A setting read as the type its caller needs: a null value or one that does
// not convert is as much an error as a missing row.
QVariant readAs(TableCursor& setup, SettingKey key, SettingType type)
{
    const QString name = SettingName(key).toString();
    const QVariant value = readRow(setup, name);
    // A row with an unknown tipus reads as null, so it raises here just like a wrong value.
    const std::optional<QVariant> converted =
        value.isNull() ? std::nullopt : convertedTo(type, value);
    if (!converted)
        raiseWrongValue(name, value);
    return *converted;
}

void writeKey(TableCursor& setup, SettingKey key, const QVariant& value)
{
    writeRow(setup, SettingName(key).toString(), value);
}

// Names outside SettingKey are refused before the table is looked at.
QString knownName(const QString& name)
{
    // An unknown name raises the same error as a missing row, before the cursor moves.
    if (!SettingKeyNamed(name))
        throw ZirpaError(ConstText(u"SSajatunitFieldNotExists", {name}));
    return name;
}

} // namespace

bool ReadBool(TableCursor& setup, SettingKey key)
{
    return readAs(setup, key, SettingType::Logical).toBool();
}

bool ReadBool(TDM& dm, SettingKey key)
{
    return ReadBool(settingsCursorOf(dm), key);
}

int ReadInt(TableCursor& setup, SettingKey key)
{
    return readAs(setup, key, SettingType::Integer).toInt();
}

int ReadInt(TDM& dm, SettingKey key)
{
    return ReadInt(settingsCursorOf(dm), key);
}

QString ReadText(TableCursor& setup, SettingKey key)
{
    return readAs(setup, key, SettingType::String).toString();
}

QString ReadText(TDM& dm, SettingKey key)
{
    return ReadText(settingsCursorOf(dm), key);
}

int ReadIntOrFallback(TableCursor& setup, SettingKey key)
{
    // The fallback is read before the attempt. A key without one rethrows; for example, an
    // unreadable nevnap_kategoria gives -1.
    const std::optional<int> fallback = DefinitionOf(key).fallback;
    try {
        return ReadInt(setup, key);
    } catch (const ZirpaError&) {
        if (!fallback)
            throw;
    }
    // Reached only when the catch above has swallowed the error.
    return *fallback;
}

int ReadIntOrFallback(TDM& dm, SettingKey key)
{
    const std::optional<int> fallback = DefinitionOf(key).fallback;
    try {
        return ReadInt(dm, key);
    } catch (const ZirpaError&) {
        if (!fallback)
            throw;
    }
    return *fallback;
}

void WriteSetting(TableCursor& setup, SettingKey key, bool value)
{
    writeKey(setup, key, QVariant(value));
}

void WriteSetting(TableCursor& setup, SettingKey key, int value)
{
    writeKey(setup, key, QVariant(value));
}

void WriteSetting(TableCursor& setup, SettingKey key, qint64 value)
{
    writeKey(setup, key, QVariant(value));
}

void WriteSetting(TableCursor& setup, SettingKey key, const QString& value)
{
    writeKey(setup, key, QVariant(value));
}

void WriteSetting(TDM& dm, SettingKey key, bool value)
{
    WriteSetting(settingsCursorOf(dm), key, value);
}

void WriteSetting(TDM& dm, SettingKey key, int value)
{
    WriteSetting(settingsCursorOf(dm), key, value);
}

void WriteSetting(TDM& dm, SettingKey key, qint64 value)
{
    WriteSetting(settingsCursorOf(dm), key, value);
}

void WriteSetting(TDM& dm, SettingKey key, const QString& value)
{
    WriteSetting(settingsCursorOf(dm), key, value);
}

QVariant ReadSetting(TableCursor& setup, const QString& name)
{
    // The stored value is returned unconverted: null for a null field or an unknown tipus, where
    // ReadInt and the other typed readers would raise.
    return readRow(setup, knownName(name));
}

QVariant ReadSetting(TDM& dm, const QString& name)
{
    return ReadSetting(settingsCursorOf(dm), name);
}

void WriteSetting(TableCursor& setup, const QString& name, const QVariant& value)
{
    writeRow(setup, knownName(name), value);
}

void WriteSetting(TDM& dm, const QString& name, const QVariant& value)
{
    WriteSetting(settingsCursorOf(dm), name, value);
}
