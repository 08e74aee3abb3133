/*
 * Brings an older diary up through numbered version steps. Each step adds setting rows through the
 * shared Tsetup cursor, and columns and indexes through the shared Qalakit query, inside its own
 * transaction opened by inTransaction. UpgradeDiarySchema runs every step above fromVersion in
 * ascending order, then TDM::completeSchema adds whatever the script has beyond the steps. Every
 * helper checks before it adds, so running a step again changes nothing.
 */
#include "storage/SchemaUpgrade.h"

#include "common/ZirpaError.h"
#include "storage/SettingKey.h"
#include "storage/TDM.h"
#include "storage/Transaction.h"

#include <QVariant>

namespace {

// A setting row a version step adds, with the value that step gives it.
struct SettingRow
{
    SettingKey key;
    int value; // a logical setting takes it as 0 or 1
};

void runStatement(TDM& dm, const QString& sql)
{
    // Qalakit is shared, so it is closed after each statement to leave it free for the next user.
    dm.Qalakit.setSql(sql);
    dm.Qalakit.exec();
    dm.Qalakit.close();
}

void addColumnIfMissing(TDM& dm, const QString& column, const QString& definition)
{
    // The column name is compared here with exact letter case.
    if (dm.DB.columnsOf(QStringLiteral("todo")).contains(column))
        return;
    runStatement(dm, QStringLiteral("ALTER TABLE todo ADD COLUMN %1 %2").arg(column, definition));
}

void addSettingIfMissing(TDM& dm, const SettingRow& row)
{
    TableCursor& setup = dm.Tsetup;
    const SettingDefinition& setting = DefinitionOf(row.key);
    const QString name = setting.name.toString();
    // An existing row keeps its value; only a missing row gets the step's value.
    if (setup.locate(QStringLiteral("nev"), name))
        return;
    setup.append();
    setup.setValue(QStringLiteral("nev"), name);
    setup.setValue(QStringLiteral("tipus"), SettingTypeName(setting.type).toString());
    if (setting.type == SettingType::Logical)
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
        // A row appended but not yet posted on the shared setup cursor is dropped before the error
        // goes on, so the cursor is not left half-edited.
        dm.Tsetup.cancel();
        throw;
    }
}

void upgradeTo120(TDM& dm)
{
    addSettingIfMissing(dm, {SettingKey::csak_lekicsinyites, 1});
    addSettingIfMissing(dm, {SettingKey::statusbar, 1});
    addColumnIfMissing(dm, QStringLiteral("uid"), QStringLiteral("VARCHAR(255)"));
    runStatement(dm, QStringLiteral("CREATE INDEX IF NOT EXISTS idxUid ON todo (uid)"));
}

void upgradeTo130(TDM& dm)
{
    addSettingIfMissing(dm, {SettingKey::applog, 0});
    addColumnIfMissing(dm, QStringLiteral("duration"), QStringLiteral("INTEGER DEFAULT 0"));
    addColumnIfMissing(dm, QStringLiteral("alert_nappalelotte"), QStringLiteral("INTEGER DEFAULT 1"));
    addColumnIfMissing(dm, QStringLiteral("ablakid"), QStringLiteral("INTEGER DEFAULT NULL"));
    runStatement(dm, QStringLiteral("CREATE INDEX IF NOT EXISTS idxAblakid ON todo (ablakid)"));
}

void upgradeTo210(TDM& dm)
{
    addSettingIfMissing(dm, {SettingKey::munkaido_start, 8});
    addSettingIfMissing(dm, {SettingKey::munkaido_end, 16});
    addSettingIfMissing(dm, {SettingKey::nezet_inditas, 0});
    addSettingIfMissing(dm, {SettingKey::mutat_barmikor, 0});
    addSettingIfMissing(dm, {SettingKey::mutat_alert_heti, 0});
}

void upgradeTo220(TDM& dm)
{
    addSettingIfMissing(dm, {SettingKey::lang, 1038});
    // The indexes a new diary is built with, so an upgraded one is as fast.
    runStatement(dm, QStringLiteral("CREATE INDEX IF NOT EXISTS idxAlertPending ON todo (alert_next) "
                                    "WHERE elintezve IS NULL AND alert_next IS NOT NULL"));
    runStatement(dm, QStringLiteral("CREATE INDEX IF NOT EXISTS idxAlapjan ON todo (alapjan)"));
    runStatement(dm, QStringLiteral("CREATE INDEX IF NOT EXISTS idxKategoria ON todo (kategoria)"));
}

} // namespace

void UpgradeDiarySchema(TDM& dm, int fromVersion, const std::function<void()>& notifyConversion)
{
    // Only the first two steps call notifyConversion. For example, fromVersion 130 skips both of
    // them and runs 210 and 220 without a notice.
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
    // What schema.sql has beyond the steps, as a diary at this version gets
    // it when it is opened; the steps' own values stand, being added first.
    dm.completeSchema();
}
