#pragma once

#include "storage/Database.h"
#include "storage/Query.h"
#include "storage/TableCursor.h"
#include "storage/WriterQueue.h"

// The data module: the two database connections and the cursors and queries
// that several windows share. Creating it opens nothing.
class TDM
{
public:
    TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    Database DB;
    Database DBnevnap;

    TableCursor Ttodo;
    TableCursor Tsetup;
    TableCursor Tkategoria;
    TableCursor Ttodoalert;
    TableCursor Ttodoimport;
    TableCursor Tnevnap;

    Query Qnextalert;
    Query Q1;
    Query Qcopy;
    Query Qalakit;

    // Changes of other writers wait here while a long transaction is open.
    WriterQueue writers;

    // Opens the diary zirpa.abs of the folder exclusively and the settings
    // cursor, and names nevnap.abs without opening it. A diary at the current
    // version gets what data/schema.sql has and it lacks (completeSchema). A
    // file that is not a diary, or one that is damaged or read-only, raises an
    // error and is left as it was.
    void openMain(const QString& programFolder);
    // Adds the setup rows, columns and indexes of data/schema.sql that the
    // open diary lacks, in one transaction, and returns what was added. Rows
    // added to schema.sql need no version step of their own this way.
    QStringList completeSchema();
    // Flushes and closes the diary; failures are ignored, nothing may stop an exit.
    void closeMain() noexcept;

    // Opens and closes the name-day database around a look-up.
    void openNameDays();
    void closeNameDays() noexcept;
};
