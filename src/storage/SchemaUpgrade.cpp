#include "storage/SchemaUpgrade.h"

#include "common/ZirpaError.h"
#include "storage/TDM.h"
#include "storage/Transaction.h"

#include <QVariant>

namespace {

struct SettingRow
{
    const char* name;
    const char* type; // "logical" or "integer"
    int value;
};

void runStatement(TDM& dm, const QString& sql)
{
    dm.Qalakit.setSql(sql);
    dm.Qalakit.exec();
    dm.Qalakit.close();
}

void addColumnIfMissing(TDM& dm, const QString& column, const QString& definition)
{
    if (dm.DB.columnsOf(QStringLiteral("todo")).contains(column))
        return;
    runStatement(dm, QStringLiteral("ALTER TABLE todo ADD COLUMN %1 %2").arg(column, definition));
}

void addSettingIfMissing(TDM& dm, const SettingRow& row)
{
    TableCursor& setup = dm.Tsetup;
    if (setup.locate(QStringLiteral("nev"), QString::fromLatin1(row.name)))
        return;
    const QString type = QString::fromLatin1(row.type);
    setup.append();
    setup.setValue(QStringLiteral("nev"), QString::fromLatin1(row.name));
    setup.setValue(QStringLiteral("tipus"), type);
    if (type == u"logical")
        setup.setValue(QStringLiteral("v_logical"), row.value != 0);
    else
        setup.setValue(QStringLiteral("v_integer"), row.value);
    setup.post();
}

// Runs one version step all or nothing.
void inTransaction(TDM& dm, const std::function<void()>& step)
{
    Transaction transaction(dm.DB);
    try {
        step();
        transaction.commit();
    } catch (const ZirpaError&) {
        dm.Tsetup.cancel();
        throw;
    }
}

void upgradeTo120(TDM& dm)
{
    addSettingIfMissing(dm, {"csak_lekicsinyites", "logical", 1});
    addSettingIfMissing(dm, {"statusbar", "logical", 1});
    addColumnIfMissing(dm, QStringLiteral("uid"), QStringLiteral("VARCHAR(255)"));
    runStatement(dm, QStringLiteral("CREATE INDEX IF NOT EXISTS idxUid ON todo (uid)"));
}

void upgradeTo130(TDM& dm)
{
    addSettingIfMissing(dm, {"applog", "logical", 0});
    addColumnIfMissing(dm, QStringLiteral("duration"), QStringLiteral("INTEGER DEFAULT 0"));
    addColumnIfMissing(dm, QStringLiteral("alert_nappalelotte"), QStringLiteral("INTEGER DEFAULT 1"));
    addColumnIfMissing(dm, QStringLiteral("ablakid"), QStringLiteral("INTEGER DEFAULT NULL"));
    runStatement(dm, QStringLiteral("CREATE INDEX IF NOT EXISTS idxAblakid ON todo (ablakid)"));
}

void upgradeTo210(TDM& dm)
{
    addSettingIfMissing(dm, {"munkaido_start", "integer", 8});
    addSettingIfMissing(dm, {"munkaido_end", "integer", 16});
    addSettingIfMissing(dm, {"nezet_inditas", "integer", 0});
    addSettingIfMissing(dm, {"mutat_barmikor", "logical", 0});
    addSettingIfMissing(dm, {"mutat_alert_heti", "logical", 0});
}

void upgradeTo220(TDM& dm)
{
    addSettingIfMissing(dm, {"lang", "integer", 1038});
    // The indexes a new diary is built with, so an upgraded one is as fast.
    runStatement(dm, QStringLiteral("CREATE INDEX IF NOT EXISTS idxAlertPending ON todo (alert_next) "
                                    "WHERE elintezve IS NULL AND alert_next IS NOT NULL"));
    runStatement(dm, QStringLiteral("CREATE INDEX IF NOT EXISTS idxAlapjan ON todo (alapjan)"));
    runStatement(dm, QStringLiteral("CREATE INDEX IF NOT EXISTS idxKategoria ON todo (kategoria)"));
}

} // namespace

void UpgradeDiarySchema(TDM& dm, int fromVersion, const std::function<void()>& notifyConversion)
{
    if (fromVersion < 120) {
        notifyConversion();
        inTransaction(dm, [&] { upgradeTo120(dm); });
    }
    if (fromVersion < 130) {
        notifyConversion();
        inTransaction(dm, [&] { upgradeTo130(dm); });
    }
    if (fromVersion < 210)
        inTransaction(dm, [&] { upgradeTo210(dm); });
    if (fromVersion < 220)
        inTransaction(dm, [&] { upgradeTo220(dm); });
}
