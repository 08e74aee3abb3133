#pragma once

// A fresh diary built from data/schema.sql in a folder of its own, open and
// empty; each benchmark fills it with the rows it measures on.
#include "common/Clock.h"
#include "storage/Query.h"
#include "storage/SchemaScript.h"
#include "storage/TDM.h"
#include "storage/Transaction.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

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

const char* const kWords[] = {"megbeszélés", "számla",   "bevásárlás", "edzés",
                              "orvos",       "jelentés", "telefon",    "ajándék",
                              "takarítás",   "utazás",   "tanulás",    "javítás"};
const char* const kClerks[] = {"", "", "Anna", "Béla", "Cecília", "Dénes"};

// A diary with a realistic mix: every kind, eight categories, a third done,
// a tenth recurring, dates spread over two years around today.
struct GeneratedDiary : BenchDiary
{
    // A diary in use has no statistics (Zirpa never runs ANALYZE); the
    // engine plans its statements without them.
    enum Statistics { Analyzed, AsInUse };

    explicit GeneratedDiary(int todos, Statistics statistics = Analyzed)
    {
        QRandomGenerator random(20261213);
        const DateTimeValue today = Today();
        Transaction transaction(dm.DB);
        for (int k = 1; k <= 8; ++k)
            dm.DB.exec(
                QStringLiteral("INSERT INTO kategoria (nev, kep, ord) VALUES ('kat%1', %1, %1)")
                    .arg(k));
        Query insert(dm.DB);
        insert.setSql(
            "INSERT INTO todo (letrehozva, leiras, elintezve, ugyintezo, tip, datum_tol, ido_tol, "
            "datum_ig, ido_ig, prioritas, kategoria, duration, ism_tip, alert_next) VALUES (:c, "
            ":l, "
            ":e, :u, :t, :dt, :it, :di, :ii, :p, :k, :d, :r, :a)");
        for (int i = 0; i < todos; ++i) {
            const int tip = random.bounded(6);
            const DateTimeValue day = today + random.bounded(730) - 365;
            const DateTimeValue time = random.bounded(96) / 96.0;
            const bool done = random.bounded(3) == 0;
            insert.setParam("c", day - random.bounded(30));
            insert.setParam(
                "l",
                QStringLiteral("%1 %2").arg(QString::fromUtf8(kWords[random.bounded(12)])).arg(i));
            insert.setParam("e", done ? QVariant(day + 0.5) : QVariant());
            insert.setParam("u", QString::fromUtf8(kClerks[random.bounded(6)]));
            insert.setParam("t", tip);
            insert.setParam("dt", tip == 2 || tip == 5 ? QVariant() : QVariant(day));
            insert.setParam("it", tip == 0 ? QVariant(time)
                                           : (tip == 2 || tip == 5 ? QVariant() : QVariant(0.0)));
            insert.setParam("di",
                            tip == 3 || tip == 5 ? QVariant() : QVariant(day + (tip == 4 ? 5 : 0)));
            insert.setParam("ii", tip == 0
                                      ? QVariant(time)
                                      : (tip == 3 || tip == 5 ? QVariant() : QVariant(0.99998)));
            insert.setParam("p", random.bounded(5) == 0 ? 5 : 3);
            insert.setParam("k",
                            random.bounded(9) == 0 ? QVariant() : QVariant(random.bounded(8) + 1));
            insert.setParam("d", random.bounded(8) * 15);
            insert.setParam("r", random.bounded(10) == 0 ? 2 : 0);
            insert.setParam("a",
                            !done && random.bounded(4) == 0 ? QVariant(day - 0.1) : QVariant());
            insert.exec();
        }
        transaction.commit();
        if (statistics == Analyzed)
            dm.DB.exec("ANALYZE");
    }
};

// Each size is generated once per program and released before main returns:
// the SQL driver is gone by the time static objects are destroyed.
inline std::map<int, std::unique_ptr<GeneratedDiary>>& GeneratedDiaries()
{
    static std::map<int, std::unique_ptr<GeneratedDiary>> diaries;
    return diaries;
}

inline GeneratedDiary& diaryOf(int todos,
                               GeneratedDiary::Statistics statistics = GeneratedDiary::Analyzed)
{
    // Negative keys hold the diaries without statistics.
    auto& diary = GeneratedDiaries()[statistics == GeneratedDiary::Analyzed ? todos : -todos];
    if (!diary)
        diary = std::make_unique<GeneratedDiary>(todos, statistics);
    return *diary;
}

// The generated diary with exactly 1 000 pending recurring to-dos, one rule of
// each kind in turn, on the pending rows of kinds 0, 1 and 4. Their stored
// occurrences lie anywhere in the two years around today, so half of the
// series have been left pending for months.
inline GeneratedDiary& DiaryWithSeries()
{
    static bool prepared = false;
    GeneratedDiary& d = diaryOf(100000);
    if (prepared)
        return d;
    prepared = true;
    Transaction transaction(d.dm.DB);
    d.dm.DB.exec("UPDATE todo SET ism_tip = 0");
    Query pick(d.dm.DB);
    pick.setSql("SELECT id, tip FROM todo WHERE elintezve IS NULL AND tip IN (0, 1, 4) "
                "ORDER BY id LIMIT 1000");
    Query rule(d.dm.DB);
    rule.setSql("UPDATE todo SET ism_tip = :r, ism_hn1 = 1, ism_hn4 = 1, ism_hetnap = 1, "
                "ism_hetnap_ig = 3, ism_nap = 1, ism_nap_ig = 14, ism_ho = 3, ism_ho_ig = 4 "
                "WHERE id = :id");
    QVector<std::pair<qint64, int>> rows;
    for (pick.open(); !pick.eof(); pick.next())
        rows.push_back({pick.value("id").toLongLong(), pick.value("tip").toInt()});
    pick.close();
    for (int i = 0; i < rows.size(); ++i) {
        // Kinds 0 and 1 take every rule; an interval only weekly and longer ones.
        const int type = rows[i].second == 4 ? 3 + i % 4 : 1 + i % 6;
        rule.setParam("r", type);
        rule.setParam("id", rows[i].first);
        rule.exec();
    }
    transaction.commit();
    d.dm.DB.exec("ANALYZE");
    return d;
}

inline void ReleaseGeneratedDiaries()
{
    GeneratedDiaries().clear();
}

// Runs the benchmarks, then closes the generated diaries while the
// application object still exists: closed at exit they would outlive Qt SQL.
inline int RunBenchmarksOnGeneratedDiaries(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReleaseGeneratedDiaries();
    return 0;
}
