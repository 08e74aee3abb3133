#include "storage/TDM.h"

#include "common/ZirpaError.h"
#include "storage/SchemaScript.h"
#include "storage/SchemaUpgrade.h"
#include "storage/SearchCopies.h"
#include "storage/Settings.h"

#include <QDir>

TDM::TDM()
    : DB(QStringLiteral("main")), DBnevnap(QStringLiteral("nevnap")),
      Ttodo(DB, QStringLiteral("todo")), Tsetup(DB, QStringLiteral("setup")),
      Tkategoria(DB, QStringLiteral("kategoria")), Ttodoalert(DB, QStringLiteral("todo")),
      Ttodoimport(DB, QStringLiteral("todo")),
      Tnevnap(DBnevnap, QStringLiteral("nevnap"), QStringLiteral("idxnev")), Qnextalert(DB), Q1(DB),
      Qcopy(DB), Qalakit(DB)
{
}

void TDM::openMain(const QString& programFolder)
{
    const QDir folder(programFolder);
    DB.setFileName(folder.filePath(QStringLiteral("zirpa.abs")));
    DB.open(Database::Access::Exclusive,
            {QStringLiteral("todo"), QStringLiteral("kategoria"), QStringLiteral("setup")});
    Tsetup.open();
    // A diary older than the program is the version upgrade's: some of its
    // steps add a row with another value than a new diary has (lang 1038, not
    // 0), and it completes the diary itself once its steps are done. A version
    // that cannot be read is left to the version check to report.
    bool current = false;
    try {
        current = ReadInt(Tsetup, SettingKey::reg_ver) >= kDiaryVersion;
    } catch (const ZirpaError&) {
    }
    if (current) {
        try {
            completeSchema();
        } catch (const ZirpaError&) {
            Tsetup.close();
            DB.close();
            throw;
        }
    }
    DBnevnap.setFileName(folder.filePath(QStringLiteral("nevnap.abs")));
}

QStringList TDM::completeSchema()
{
    QStringList added = AddMissingSchemaParts(DB, DiarySchemaScript());
    // The list's searched copies: a table of their own, which AddMissingSchemaParts never creates.
    added += AddMissingSearchCopies(DB, DiarySchemaScript());
    // The cursor knows the fields it was opened with.
    if (!added.isEmpty() && Tsetup.isOpen()) {
        Tsetup.close();
        Tsetup.open();
    }
    return added;
}

void TDM::closeMain() noexcept
{
    for (TableCursor* cursor : {&Ttodo, &Tsetup, &Tkategoria, &Ttodoalert, &Ttodoimport})
        cursor->close();
    for (Query* query : {&Qnextalert, &Q1, &Qcopy, &Qalakit})
        query->close();
    try {
        DB.flush();
    } catch (const ZirpaError&) {
    }
    try {
        DB.close();
    } catch (const ZirpaError&) {
    }
}

void TDM::openNameDays()
{
    DBnevnap.open(Database::Access::ReadOnly);
    Tnevnap.open();
}

void TDM::closeNameDays() noexcept
{
    Tnevnap.close();
    try {
        DBnevnap.close();
    } catch (const ZirpaError&) {
    }
}
