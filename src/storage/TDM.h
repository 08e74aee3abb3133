#pragma once

#include "storage/Database.h"
#include "storage/Query.h"
#include "storage/TableCursor.h"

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

    // Opens the diary zirpa.abs of the folder exclusively and the settings
    // cursor, and names nevnap.abs without opening it. A file that is not a
    // diary raises an error and is left as it was.
    void openMain(const QString& programFolder);
    // Flushes and closes the diary; failures are ignored, nothing may stop an exit.
    void closeMain() noexcept;

    // Opens and closes the name-day database around a look-up.
    void openNameDays();
    void closeNameDays() noexcept;
};
