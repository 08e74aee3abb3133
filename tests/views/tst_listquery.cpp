#include "common/Clock.h"
#include "common/Languages.h"
#include "storage/Query.h"
#include "storage/TDM.h"
#include "storage/Transaction.h"
#include "support/TempProgramFolder.h"
#include "model/ListQuery.h"
#include "model/Appointments.h"
#include "model/TodoCommands.h"
#include "views/TodoListModel.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QFont>
#include <QTest>

namespace {

// Wednesday of ISO week 50; the week ends on Sunday the 13th.
const DateTimeValue kToday = dtv::encode(2026, 12, 9);
const DateTimeValue kEndOfDay = dtv::encodeTime(23, 59, 59);

struct Fixture
{
    int id;
    const char* leiras;
    int tip;
    std::optional<DateTimeValue> datumTol, idoTol, datumIg, idoIg, elintezve, alertNext;
    int prioritas;
    const char* ugyintezo;
    bool munka;
};

// The rows every case of this file reads; ids are fixed so results read as lists of ids.
const Fixture kRows[] = {
    {1, "Reggeli futás", 0, kToday, dtv::encodeTime(7, 0), kToday, dtv::encodeTime(7, 0), {}, {}, 3, "Anna", false},
    {2, "Számla befizetése", 2, {}, {}, kToday, kEndOfDay, {}, kToday + 0.5, 5, "", false},
    {3, "Holnapi találkozó", 0, kToday + 1, dtv::encodeTime(15, 0), kToday + 1, dtv::encodeTime(15, 0), {}, {}, 3, "Béla", false},
    {4, "Heti jelentés", 2, {}, {}, kToday + 4, kEndOfDay, {}, {}, 3, "", false},
    {5, "Jövő heti ügy", 1, kToday + 6, 0.0, kToday + 6, kEndOfDay, {}, {}, 3, "", false},
    {6, "Bármikor elintézhető", 5, {}, {}, {}, {}, {}, {}, 3, "", false},
    {7, "Kész munka", 1, kToday, 0.0, kToday, kEndOfDay, kToday + 0.375, kToday + 0.6, 3, "", false},
    {8, "Régen kész", 1, kToday - 8, 0.0, kToday - 8, kEndOfDay, kToday - 8, {}, 3, "", false},
    {9, "50% kedvezmény_O'Brien", 3, kToday + 1, 0.0, {}, {}, {}, {}, 5, "", false},
    {10, "ÁRVÍZTŰRŐ tükör", 4, kToday - 1, 0.0, kToday + 3, kEndOfDay, {}, {}, 3, "", true},
};

// The engine's plan of a statement, one line per step.
QString planOf(Database& db, const QString& sql, const QVariantMap& params)
{
    Query explain(db);
    explain.setSql(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        explain.setParam(it.key(), it.value());
    QStringList steps;
    for (explain.open(); !explain.eof(); explain.next())
        steps << explain.value("detail").toString();
    return steps.join(u'\n');
}

QVariant opt(const std::optional<DateTimeValue>& v)
{
    return v ? QVariant(*v) : QVariant();
}

class ListFixture
{
public:
    ListFixture()
    {
        dm.openMain(folder.path());
        Query insert(dm.DB);
        insert.setSql("INSERT INTO kategoria (id, nev, kep, ord) VALUES (1, 'munka', 92, 1)");
        insert.exec();
        insert.setSql("INSERT INTO todo (id, leiras, tip, datum_tol, ido_tol, datum_ig, ido_ig, elintezve, "
                      "alert_next, prioritas, ugyintezo, kategoria, letrehozva, duration) VALUES (:id, :l, :t, "
                      ":dt, :it, :di, :ii, :e, :a, :p, :u, :k, :c, :dur)");
        for (const Fixture& r : kRows) {
            insert.setParam("id", r.id);
            insert.setParam("l", QString::fromUtf8(r.leiras));
            insert.setParam("t", r.tip);
            insert.setParam("dt", opt(r.datumTol));
            insert.setParam("it", opt(r.idoTol));
            insert.setParam("di", opt(r.datumIg));
            insert.setParam("ii", opt(r.idoIg));
            insert.setParam("e", opt(r.elintezve));
            insert.setParam("a", opt(r.alertNext));
            insert.setParam("p", r.prioritas);
            insert.setParam("u", QString::fromUtf8(r.ugyintezo));
            insert.setParam("k", r.munka ? QVariant(1) : QVariant());
            insert.setParam("c", kToday - 20 + r.id); // later ids are newer
            insert.setParam("dur", r.id * 10);
            insert.exec();
        }
    }

    QList<qint64> ids(const ListFilter& filter)
    {
        TodoListModel model(dm.DB);
        model.setQuery(BuildListQueryText(filter, kToday));
        QList<qint64> found;
        for (int row = 0; row < model.rowCount(); ++row)
            found << model.idAt(row);
        return found;
    }

    TempProgramFolder folder;
    TDM dm;
};

} // namespace

class TestListQuery : public QObject
{
    Q_OBJECT

private slots:
    void init() { Languages::instance().reset(); }

    void whenFilters_data()
    {
        QTest::addColumn<int>("when");
        QTest::addColumn<bool>("showDone");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("all pending, by deadline") << 0 << false << QList<qint64>{1, 2, 3, 10, 4, 5, 9, 6};
        QTest::newRow("all, done ones last, latest first")
            << 0 << true << QList<qint64>{1, 2, 3, 10, 4, 5, 9, 6, 7, 8};
        QTest::newRow("can be done today") << 1 << false << QList<qint64>{1, 2, 10, 4, 6};
        QTest::newRow("must be done today, done shown too") << 2 << true << QList<qint64>{1, 2};
        QTest::newRow("can be done tomorrow") << 3 << false << QList<qint64>{3, 10, 4, 9, 6};
        QTest::newRow("must be done tomorrow") << 4 << false << QList<qint64>{3};
        QTest::newRow("can be done this week") << 5 << false << QList<qint64>{1, 2, 3, 10, 4, 9, 6};
        QTest::newRow("must be done this week") << 6 << true << QList<qint64>{1, 2, 3, 10, 4};
    }

    void whenFilters()
    {
        QFETCH(int, when);
        QFETCH(bool, showDone);
        QFETCH(QList<qint64>, expected);
        FixedClock clock(kToday + dtv::encodeTime(10, 0));
        ListFixture f;
        ListFilter filter;
        filter.when = when;
        filter.showDone = showDone;
        QCOMPARE(f.ids(filter), expected);
    }

    void statusTextAndCategoryFilters()
    {
        FixedClock clock(kToday + dtv::encodeTime(10, 0));
        ListFixture f;
        ListFilter filter;
        filter.showPending = false;
        QCOMPARE(f.ids(filter), QList<qint64>{});
        filter.showDone = true;
        QCOMPARE(f.ids(filter), (QList<qint64>{7, 8}));

        filter = ListFilter();
        filter.leiras = QStringLiteral("ár"); // lower case finds capitals, accents included
        QCOMPARE(f.ids(filter), (QList<qint64>{10, 6}));
        for (const char* literal : {"%", "_", "'", "50%"}) {
            filter.leiras = QString::fromUtf8(literal);
            QCOMPARE(f.ids(filter), QList<qint64>{9});
        }
        filter.leiras.clear();
        filter.ugyintezo = QStringLiteral("ann");
        QCOMPARE(f.ids(filter), QList<qint64>{1});
        filter.ugyintezo.clear();
        filter.categoryId = 1;
        QCOMPARE(f.ids(filter), QList<qint64>{10});
    }

    // "minden teendő törlése" removes exactly the listed rows, with the
    // filter's own parameters: the hidden ones stay.
    void deleteAllListedDeletesWhatIsListed_data()
    {
        QTest::addColumn<QString>("leiras");
        QTest::addColumn<QString>("ugyintezo");
        QTest::addColumn<int>("when");
        QTest::addColumn<QList<qint64>>("listed");
        QTest::newRow("description") << "ár" << "" << 0 << QList<qint64>{10, 6};
        QTest::newRow("description with a wildcard") << "50%" << "" << 0 << QList<qint64>{9};
        QTest::newRow("clerk") << "" << "ann" << 0 << QList<qint64>{1};
        QTest::newRow("description and this week")
            << "e" << "" << int(ListFilter::MustThisWeek) << QList<qint64>{1, 2, 4};
    }

    void deleteAllListedDeletesWhatIsListed()
    {
        QFETCH(QString, leiras);
        QFETCH(QString, ugyintezo);
        QFETCH(int, when);
        QFETCH(QList<qint64>, listed);
        FixedClock clock(kToday + dtv::encodeTime(10, 0));
        ListFixture f;
        ListFilter filter;
        filter.leiras = leiras;
        filter.ugyintezo = ugyintezo;
        filter.when = when;
        QCOMPARE(f.ids(filter), listed);
        QCOMPARE(DeleteListedTodos(f.dm, BuildListQueryText(filter, kToday)), listed.size());

        ListFilter everything;
        everything.showDone = true;
        everything.order = ListFilter::ByCreation;
        QList<qint64> left;
        for (qint64 id = qint64(std::size(kRows)); id >= 1; --id) {
            if (!listed.contains(id))
                left << id;
        }
        QCOMPARE(f.ids(everything), left);
    }

    // The when cell's colour under each "when" item, at both sides of every
    // limit: red once the deadline has passed, yellow up to the end of today,
    // of tomorrow for the tomorrow items, of Sunday for the week items.
    void deadlineColoursFollowTheWhenItem_data()
    {
        QTest::addColumn<int>("when");
        QTest::addColumn<QString>("colours");
        // One letter per deadline below: R red, Y yellow, - none.
        QTest::newRow("mindegyiket") << int(ListFilter::All) << "RYY-----";
        QTest::newRow("ma elintézhető") << int(ListFilter::CanToday) << "RYY-----";
        QTest::newRow("ma el kell intézni") << int(ListFilter::MustToday) << "RYY-----";
        QTest::newRow("holnap elintézhető") << int(ListFilter::CanTomorrow) << "RYYYY---";
        QTest::newRow("holnap el kell intézni") << int(ListFilter::MustTomorrow) << "RYYYY---";
        QTest::newRow("héten elintézhető") << int(ListFilter::CanThisWeek) << "RYYYYYY-";
        QTest::newRow("héten el kell intézni") << int(ListFilter::MustThisWeek) << "RYYYYYY-";
    }

    void deadlineColoursFollowTheWhenItem()
    {
        QFETCH(int, when);
        QFETCH(QString, colours);
        const DateTimeValue now = kToday + dtv::encodeTime(10, 0); // Wednesday
        const DateTimeValue second = 1.0 / 86400;
        // At each limit the last moment on one side and the first on the other.
        const DateTimeValue deadlines[] = {
            now - second,           now,        // passed a second ago; due this very moment
            kToday + kEndOfDay,     kToday + 1, // the end of today; tomorrow's first moment
            kToday + 1 + kEndOfDay, kToday + 2, // the end of tomorrow; the day after
            kToday + 4 + kEndOfDay, kToday + 5, // the end of Sunday; next Monday
        };
        FixedClock clock(now);
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        Query insert(dm.DB);
        insert.setSql("INSERT INTO todo (id, leiras, tip, datum_ig, ido_ig) "
                      "VALUES (:id, 'határidős', 2, :d, :i)");
        for (int i = 0; i < int(std::size(deadlines)); ++i) {
            insert.setParam("id", i + 1);
            insert.setParam("d", dtv::datePart(deadlines[i]));
            insert.setParam("i", dtv::timePart(deadlines[i]));
            insert.exec();
        }
        TodoListModel model(dm.DB);
        model.setQuery(BuildListQueryText(ListFilter(), kToday));
        model.setWhenFilter(when);
        QString got;
        for (int i = 0; i < int(std::size(deadlines)); ++i) {
            const QModelIndex cell = model.index(model.rowOfId(i + 1), TodoListModel::ColWhen);
            const QVariant background = model.data(cell, Qt::BackgroundRole);
            const QColor colour = background.value<QBrush>().color();
            got += background.isNull()             ? u'-'
                   : colour == QColor(255, 0, 0)   ? u'R'
                   : colour == QColor(255, 255, 0) ? u'Y'
                                                   : u'?';
        }
        QCOMPARE(got, colours);
    }

    void orders()
    {
        FixedClock clock(kToday + dtv::encodeTime(10, 0));
        ListFixture f;
        ListFilter filter;
        filter.showDone = true;
        filter.order = ListFilter::ByCreation;
        QCOMPARE(f.ids(filter), (QList<qint64>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
        filter.order = ListFilter::ByAlert;
        QCOMPARE(f.ids(filter).mid(0, 1), QList<qint64>{2}); // the only pending alert first
        QCOMPARE(f.ids(filter).mid(8), (QList<qint64>{7, 8}));
        filter.order = ListFilter::ByStart;
        QCOMPARE(f.ids(filter).mid(0, 3), (QList<qint64>{2, 4, 6})); // no start date sorts first
    }

    // The summary line comes from the pass that reads the ids: the count of
    // the listed rows and the lengths summed as SQL's SUM sums them.
    void filterTextAndSummary()
    {
        FixedClock clock(kToday + dtv::encodeTime(10, 0));
        ListFixture f;
        ListFilter filter;
        QCOMPARE(BuildListQueryText(filter, kToday).filterText, QStringLiteral(" WHERE elintezve IS NULL"));
        filter.showDone = true;
        QCOMPARE(BuildListQueryText(filter, kToday).filterText, QString());

        filter.when = ListFilter::MustToday;
        const ListQueryText text = BuildListQueryText(filter, kToday);
        QVERIFY(text.filterText.startsWith(" WHERE "));
        TodoListModel model(f.dm.DB);
        model.setQuery(text);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.listedMinutes(), 30); // rows 1 and 2: 10 + 20 minutes

        // Lengths as a diary may hold them: none, a fraction, a text that
        // begins with a number, a text that does not.
        Query odd(f.dm.DB);
        odd.setSql("UPDATE todo SET duration = CASE id WHEN 1 THEN NULL WHEN 2 THEN 2.5 "
                   "WHEN 3 THEN '15 perc' WHEN 4 THEN 'sok' WHEN 5 THEN 47.5 ELSE duration END");
        odd.exec();
        filter = ListFilter();
        model.setQuery(BuildListQueryText(filter, kToday));
        Query sum(f.dm.DB);
        sum.setSql("SELECT SUM(duration) AS d FROM todo WHERE elintezve IS NULL");
        sum.open();
        QCOMPARE(sum.value("d").toDouble(), 315.0); // 2.5 + 15 + 0 + 47.5 + 60 + 90 + 100
        QCOMPARE(model.listedMinutes(), 315);
    }

    // How the engine runs each list statement on a diary without statistics,
    // as every diary in use is. The default order reads idxListByDeadline
    // alone and sorts nothing, whatever the filters; a text filter reads the
    // copies, never folds a row's text, and when it reads the index it reads
    // it alone. The other orders never walk that index with a table lookup
    // per row, which is slower than their sort (it made the week filters
    // slower once), and neither does the day and week views' statement.
    void statementPlans_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("showPending");
        QTest::addColumn<bool>("showDone");
        QTest::addColumn<int>("when");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("category");
        const int deadline = ListFilter::ByDeadline;
        QTest::newRow("default") << deadline << true << false << 0 << "" << qint64(-1);
        QTest::newRow("done shown too") << deadline << true << true << 0 << "" << qint64(-1);
        QTest::newRow("done only") << deadline << false << true << 0 << "" << qint64(-1);
        QTest::newRow("description") << deadline << true << false << 0 << "ás" << qint64(-1);
        QTest::newRow("description, done too")
            << deadline << true << true << 0 << "ás" << qint64(-1);
        QTest::newRow("category") << deadline << true << false << 0 << "" << qint64(1);
        for (int when = ListFilter::CanToday; when <= ListFilter::MustThisWeek; ++when)
            QTest::addRow("when item %d", when)
                << deadline << true << true << when << "" << qint64(-1);
        for (int order :
             {int(ListFilter::ByStart), int(ListFilter::ByAlert), int(ListFilter::ByCreation)}) {
            QTest::addRow("order %d, pending", order)
                << order << true << false << 0 << "" << qint64(-1);
            QTest::addRow("order %d, all", order) << order << true << true << 0 << "" << qint64(-1);
            QTest::addRow("order %d, this week, description", order)
                << order << true << false << int(ListFilter::CanThisWeek) << "ás" << qint64(-1);
        }
    }

    void statementPlans()
    {
        QFETCH(int, order);
        QFETCH(bool, showPending);
        QFETCH(bool, showDone);
        QFETCH(int, when);
        QFETCH(QString, text);
        QFETCH(qint64, category);
        ListFixture f;
        ListFilter filter;
        filter.order = order;
        filter.showPending = showPending;
        filter.showDone = showDone;
        filter.when = when;
        filter.leiras = text;
        filter.categoryId = category;
        const ListQueryText query = BuildListQueryText(filter, kToday);
        const QString ids = planOf(f.dm.DB, query.idStatement(), query.params);
        const bool readsIndex = ids.contains("idxListByDeadline");
        if (readsIndex)
            QVERIFY2(ids.contains("COVERING INDEX idxListByDeadline"), qPrintable(ids));
        if (order == ListFilter::ByDeadline && text.isEmpty()) {
            QVERIFY2(readsIndex && !ids.contains("TEMP B-TREE"), qPrintable(ids));
            // The printed list reads its rows in the same order without sorting them.
            const QString rows = planOf(f.dm.DB, query.statement(), query.params);
            QVERIFY2(rows.contains("idxListByDeadline") && !rows.contains("TEMP B-TREE"),
                     qPrintable(rows));
        }
        if (order != ListFilter::ByDeadline)
            QVERIFY2(!readsIndex, qPrintable(ids));
        QCOMPARE(ids.contains("SCAN todo_search"), !text.isEmpty());
        QVERIFY(!query.idStatement().contains("UPPER", Qt::CaseInsensitive));

        AppointmentOptions week;
        week.filter = filter;
        const AppointmentsStatement appointments =
            BuildAppointmentsStatement(dtv::toDate(kToday), dtv::toDate(kToday + 6), week);
        const QString weekPlan = planOf(f.dm.DB, appointments.sql, appointments.params);
        QVERIFY2(!weekPlan.contains("idxListByDeadline"), qPrintable(weekPlan));
    }

    // The list keeps its rows packed; what it hands out of a row must be the
    // stored to-do, as far as the list reads it, nulls and odd values included.
    void listedRowsAreTheStoredToDos()
    {
        FixedClock clock(kToday + dtv::encodeTime(10, 0));
        ListFixture f;
        Query insert(f.dm.DB);
        insert.setSql("INSERT INTO todo (id) VALUES (11)"); // every field null
        insert.exec();
        insert.setSql(
            "INSERT INTO todo (id, leiras, ugyintezo, tip, prioritas, duration, ism_tip, "
            "alert_tip, ablakid, letrehozva) VALUES (12, '', NULL, 99, 7, -5, 3, 2, 77, 'x')");
        insert.exec();
        TodoListModel model(f.dm.DB);
        ListFilter all;
        all.showDone = true;
        model.setQuery(BuildListQueryText(all, kToday));
        QCOMPARE(model.rowCount(), 12);
        for (int row = 0; row < model.rowCount(); ++row) {
            const auto listed = model.listedAt(row);
            QVERIFY(listed);
            const std::optional<TodoRecord> stored = FindTodo(f.dm, model.idAt(row));
            QVERIFY(stored);
            const TodoRecord& a = listed->todo;
            const TodoRecord& b = *stored;
            QCOMPARE(a.id, b.id);
            QCOMPARE(a.leiras, b.leiras);
            QCOMPARE(a.ugyintezo, b.ugyintezo);
            QVERIFY(a.tip == b.tip);
            QCOMPARE(a.prioritas, b.prioritas);
            QCOMPARE(a.duration, b.duration);
            QCOMPARE(a.rule.ism_tip, b.rule.ism_tip);
            QCOMPARE(a.alert_tip, b.alert_tip);
            QCOMPARE(a.ablakid, b.ablakid);
            for (auto field : {&TodoRecord::letrehozva, &TodoRecord::elintezve,
                               &TodoRecord::datum_tol, &TodoRecord::ido_tol, &TodoRecord::datum_ig,
                               &TodoRecord::ido_ig, &TodoRecord::alert_next})
                QCOMPARE(a.*field, b.*field);
            QCOMPARE(listed->done, b.elintezve.has_value());
        }
        const auto odd = model.listedAt(model.rowOfId(12));
        QVERIFY(odd->todo.leiras.has_value() && odd->todo.leiras->isEmpty());
        QVERIFY(!odd->todo.ugyintezo.has_value());
        QVERIFY(!model.listedAt(model.rowOfId(11))->todo.tip.has_value());
        QVERIFY(!model.listedAt(model.rowCount()));
    }

    // Paging through a list longer than the rows the model keeps: never more
    // are read at once, every row shows its own text when asked again after
    // its block was dropped, a row deleted since the ids were read shows
    // empty, and a new query lets go of every kept row.
    void keptRowsStayBounded()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        const int total = TodoListModel::kMaxKeptRows + 3 * TodoListModel::kBlockRows + 5;
        {
            Transaction transaction(dm.DB);
            Query insert(dm.DB);
            insert.setSql("INSERT INTO todo (id, leiras, tip) VALUES (:id, :l, 5)");
            for (int id = 1; id <= total; ++id) {
                insert.setParam("id", id);
                insert.setParam("l", QStringLiteral("teendő %1").arg(id));
                insert.exec();
            }
            transaction.commit();
        }
        TodoListModel model(dm.DB);
        model.setQuery(BuildListQueryText(ListFilter(), kToday));
        QCOMPARE(model.rowCount(), total);
        const auto description = [&model](int row) {
            return model.data(model.index(row, TodoListModel::ColDescription), Qt::DisplayRole)
                .toString();
        };
        for (int row = 0; row < total; ++row) {
            QCOMPARE(description(row), QStringLiteral("teendő %1").arg(model.idAt(row)));
            QVERIFY(model.keptRowCount() <= TodoListModel::kMaxKeptRows);
        }
        // The first block was dropped on the way down: it is read afresh,
        // without the row deleted in the meantime.
        Query remove(dm.DB);
        remove.setSql("DELETE FROM todo WHERE id = :id");
        remove.setParam("id", model.idAt(1));
        remove.exec();
        QCOMPARE(description(0), QStringLiteral("teendő %1").arg(model.idAt(0)));
        QCOMPARE(description(1), QString());
        QVERIFY(!model.listedAt(1));

        model.setQuery(BuildListQueryText(ListFilter(), kToday));
        QCOMPARE(model.keptRowCount(), 0);
        QCOMPARE(model.rowCount(), total - 1);
    }

    void modelRowsColoursAndMarks()
    {
        FixedClock clock(kToday + dtv::encodeTime(10, 0));
        ListFixture f;
        TodoListModel model(f.dm.DB);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ListFilter filter;
        filter.showDone = true;
        model.setQuery(BuildListQueryText(filter, kToday));
        QCOMPARE(model.rowCount(), 10);

        auto cell = [&](qint64 id, int column, int role) {
            return model.data(model.index(model.rowOfId(id), column), role);
        };
        using M = TodoListModel;
        QCOMPARE(cell(1, M::ColWhen, Qt::DisplayRole).toString(), QStringLiteral("ma 7:00"));
        QCOMPARE(cell(1, M::ColWhen, Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
        QCOMPARE(cell(2, M::ColWhen, Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 0));
        QVERIFY(cell(3, M::ColWhen, Qt::BackgroundRole).isNull()); // tomorrow is not yellow under "all"
        QVERIFY(cell(2, 0, M::AlertPendingRole).toBool());
        QVERIFY(cell(2, 0, M::VeryImportantRole).toBool());
        QVERIFY(cell(2, M::ColDescription, Qt::FontRole).value<QFont>().bold());

        // A done row: struck through in silver but for the bell column, and no bell.
        QVERIFY(cell(7, 0, M::DoneRole).toBool());
        QVERIFY(!cell(7, 0, M::AlertPendingRole).toBool());
        QVERIFY(cell(7, M::ColWhen, Qt::FontRole).value<QFont>().strikeOut());
        QVERIFY(cell(7, M::ColWhen, Qt::BackgroundRole).isNull());
        QCOMPARE(cell(7, M::ColClerk, Qt::ForegroundRole).value<QBrush>().color(), QColor(192, 192, 192));
        QVERIFY(cell(7, M::ColAlert, Qt::FontRole).isNull());

        QCOMPARE(cell(10, 0, M::PictureRole).toInt(), 92);
        QCOMPARE(cell(1, 0, M::PictureRole).toInt(), -1);
        QCOMPARE(cell(10, M::ColCategory, Qt::ToolTipRole).toString(), QStringLiteral("Kategória: munka"));
        QCOMPARE(model.listedAt(model.rowOfId(10))->texts.idotartam, QStringLiteral("100 perc"));

        // Under "can be done tomorrow" a deadline tomorrow is marked too.
        model.setWhenFilter(ListFilter::CanTomorrow);
        QCOMPARE(cell(3, M::ColWhen, Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 0));
    }
};

QTEST_MAIN(TestListQuery)
#include "tst_listquery.moc"
