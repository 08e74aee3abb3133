#include "storage/TDM.h"

#include "common/ZirpaError.h"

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
    DBnevnap.setFileName(folder.filePath(QStringLiteral("nevnap.abs")));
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
