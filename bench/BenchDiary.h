#pragma once

// A fresh diary built from data/schema.sql in a folder of its own, open and
// empty; each benchmark fills it with the rows it measures on.
#include "storage/SchemaScript.h"
#include "storage/TDM.h"

#include <QFile>
#include <QTemporaryDir>

struct BenchDiary
{
    QTemporaryDir dir;
    TDM dm;

    explicit BenchDiary(bool withNameDays = false)
    {
        const QString folder = dir.path() + u'/';
        CreateDatabaseFromScript(folder + "zirpa.abs",
                                 QStringLiteral(ZIRPA_SOURCE_DATA_DIR "/schema.sql"));
        if (withNameDays)
            QFile::copy(QStringLiteral(ZIRPA_STAGE_DIR "/nevnap.abs"), folder + "nevnap.abs");
        dm.openMain(folder);
    }
};
