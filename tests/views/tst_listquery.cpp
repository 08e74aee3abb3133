#include "common/Clock.h"
#include "common/Languages.h"
#include "storage/Query.h"
#include "storage/TDM.h"
#include "support/TempProgramFolder.h"
#include "model/ListQuery.h"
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
        Query summary(f.dm.DB);
        summary.setSql(text.summaryStatement());
        for (auto it = text.params.constBegin(); it != text.params.constEnd(); ++it)
            summary.setParam(it.key(), it.value());
        summary.open();
        QCOMPARE(summary.value("c").toInt(), 2);
        QCOMPARE(summary.value("d").toInt(), 30); // rows 1 and 2: 10 + 20 minutes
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
