#include "storage/Settings.h"

#include "common/TextConstants.h"
#include "common/ZirpaError.h"
#include "storage/TDM.h"
#include "storage/TableCursor.h"

namespace {

const char* const kTypes[] = {"logical", "string", "integer", "memo"};

// The value field a tipus names, or an empty text for none.
QString valueFieldOf(const QString& tipus)
{
    for (const char* type : kTypes) {
        if (tipus == QLatin1StringView(type))
            return QStringLiteral("v_") + QLatin1StringView(type);
    }
    return {};
}

TableCursor& settingsCursorOf(TDM& dm)
{
    if (!dm.Tsetup.isOpen())
        throw ZirpaError(ConstText(u"SSajatunitSetupNotExists"));
    return dm.Tsetup;
}

void moveToSetting(TableCursor& setup, const QString& name)
{
    if (!setup.locate(QStringLiteral("nev"), name))
        throw ZirpaError(ConstText(u"SSajatunitFieldNotExists", {name}));
}

[[noreturn]] void raiseWrongValue(const QString& name, const QVariant& value)
{
    throw ZirpaError(ConstText(u"SSajatunitWrongValue", {name, value.toString()}));
}

QVariant convertedFor(const QString& tipus, const QString& name, const QVariant& value)
{
    if (value.isNull())
        return {};
    if (tipus == u"logical") {
        if (value.typeId() == QMetaType::Bool)
            return value;
        const QString text = value.toString().trimmed().toLower();
        if (text == u"1" || text == u"true")
            return true;
        if (text == u"0" || text == u"false")
            return false;
        raiseWrongValue(name, value);
    }
    if (tipus == u"integer") {
        bool ok = false;
        const int number = value.toString().trimmed().toInt(&ok);
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? 1 : 0;
        if (!ok)
            raiseWrongValue(name, value);
        return number;
    }
    return value.toString();
}

} // namespace

QVariant ReadSetting(TableCursor& setup, const QString& name)
{
    moveToSetting(setup, name);
    const QString field = valueFieldOf(setup.value(QStringLiteral("tipus")).toString());
    if (field.isEmpty())
        return {};
    return setup.value(field);
}

QVariant ReadSetting(TDM& dm, const QString& name)
{
    return ReadSetting(settingsCursorOf(dm), name);
}

void WriteSetting(TableCursor& setup, const QString& name, const QVariant& value)
{
    moveToSetting(setup, name);
    const QString tipus = setup.value(QStringLiteral("tipus")).toString();
    const QString field = valueFieldOf(tipus);
    if (field.isEmpty())
        return;
    const QVariant stored = convertedFor(tipus, name, value);
    setup.edit();
    try {
        setup.setValue(field, stored);
        setup.post();
    } catch (const ZirpaError&) {
        setup.cancel();
        throw;
    }
}

void WriteSetting(TDM& dm, const QString& name, const QVariant& value)
{
    WriteSetting(settingsCursorOf(dm), name, value);
}
