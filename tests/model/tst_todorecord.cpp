#include "model/TodoRecord.h"
#include "storage/Query.h"
#include "storage/TDM.h"
#include "support/TempProgramFolder.h"

#include <QTest>

Q_DECLARE_METATYPE(TodoRecord)

namespace {

// Every field set to a value its column keeps exactly.
TodoRecord everyFieldSet()
{
    TodoRecord r;
    r.letrehozva = dtv::encode(2026, 12, 1, 8, 30, 15);
    r.leiras = QStringLiteral("Születésnapi ajándék");
    r.elintezve = dtv::encode(2026, 12, 2, 9, 0);
    r.ugyintezo = QStringLiteral("Éva");
    r.tip = TodoKind::Interval;
    r.datum_tol = dtv::encode(2026, 12, 10);
    r.ido_tol = dtv::encodeTime(0, 0);
    r.datum_ig = dtv::encode(2026, 12, 14);
    r.ido_ig = dtv::encodeTime(23, 59, 59);
    r.prioritas = 5;
    r.kategoria = 3;
    r.duration = 90;
    r.rule.ism_tip = int(RecurrenceKind::Yearly);
    r.rule.ism_ho = 12;
    r.rule.ism_ho_ig = 12;
    r.rule.ism_nap = 10;
    r.rule.ism_nap_ig = 14;
    r.rule.ism_hetnap = 2;
    r.rule.ism_hetnap_ig = 4;
    // A mixed true and false pattern, so any two flags stored in each other's columns change the
    // record and fail the comparison.
    r.rule.hn = {true, false, true, false, false, true, true};
    r.alapjan = 41;
    r.alert_tip = 3;
    r.alert_elotte = 120;
    r.alert_nappalelotte = 2;
    r.alert_ido = dtv::encodeTime(18, 45);
    r.alert_next = dtv::encode(2026, 12, 8, 18, 45);
    r.alert_volt = true;
    // The length 7 is given so the bytes after the embedded zero are kept; without it the array
    // would end at the first zero byte.
    r.hang = QByteArray("RIFF\0\x01\x02", 7);
    r.run = QStringLiteral("/usr/bin/true --now");
    r.uid = QStringLiteral("a1b2");
    r.ablakid = 77;
    return r;
}

// Every field null; only the weekday flags, which read null as false, stay false.
TodoRecord everyFieldNull()
{
    return TodoRecord{};
}

// Appends the record as a new row of the diary; gives its id.
qint64 store(TDM& dm, const TodoRecord& record)
{
    // The table is opened before append, because a new row can only be added to an open table.
    dm.Ttodo.open();
    dm.Ttodo.append();
    WriteTodoRecord(dm.Ttodo, record);
    dm.Ttodo.post();
    // The id is read only after post, once the row really exists in the database.
    return dm.Ttodo.lastInsertId();
}

} // namespace

class TestTodoRecord : public QObject
{
    Q_OBJECT

private slots:
    void roundTripThroughTheDiary_data()
    {
        QTest::addColumn<TodoRecord>("record");
        QTest::newRow("every field set") << everyFieldSet();
        QTest::newRow("every field null") << everyFieldNull();
        TodoRecord kindOnly = everyFieldNull();
        kindOnly.tip = TodoKind::Anytime;
        // Set to false rather than left null, so the row fails if a stored false reads back as
        // null.
        kindOnly.alert_volt = false;
        QTest::newRow("false and zero kept apart from null") << kindOnly;
    }

    void roundTripThroughTheDiary()
    {
        QFETCH(TodoRecord, record);
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        // The generated id goes into the record, so the comparisons below also cover the id
        // column.
        record.id = store(dm, record);

        // ReadTodoRecord reads the cursor's current row, so locate must first put the cursor on
        // the new row.
        QVERIFY(dm.Ttodo.locate(QStringLiteral("id"), record.id));
        QVERIFY(ReadTodoRecord(dm.Ttodo) == record);

        // Through a query as well, as the list and the views read rows.
        Query q(dm.DB);
        q.setSql(QStringLiteral("SELECT * FROM todo WHERE id = :id"));
        q.setParam(QStringLiteral("id"), record.id);
        q.open();
        QVERIFY(!q.eof());
        QVERIFY(ReadTodoRecord(q) == record);
        // The table cursor still stands on the located row, so ReadRule reads that row's
        // recurrence fields.
        QCOMPARE(ReadRule(dm.Ttodo), record.rule);
        dm.Ttodo.close();
        // FindTodo is called with the table closed and must leave it closed. The id after this one
        // names no row, because the fresh diary holds only this record.
        QVERIFY(FindTodo(dm, record.id) == record);
        QVERIFY(!FindTodo(dm, record.id + 1));
        QVERIFY(!dm.Ttodo.isOpen());
    }

    // A statement that selects only some columns reads the others as null.
    void columnsAQueryLeavesOutReadAsNull()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        const qint64 id = store(dm, everyFieldSet());
        Query q(dm.DB);
        // Only three columns are selected, and the name is written in upper case, yet leiras must
        // still be filled.
        q.setSql(QStringLiteral("SELECT id, LEIRAS, tip FROM todo"));
        q.open();
        const TodoRecord r = ReadTodoRecord(q);
        QCOMPARE(r.id, id);
        QCOMPARE(r.leiras, everyFieldSet().leiras);
        QCOMPARE(r.tip, std::optional<TodoKind>(TodoKind::Interval));
        QVERIFY(!r.datum_tol && !r.hang && !r.rule.ism_tip && !r.alert_volt);
    }

    // Editing writes the record over the row: a value made null is null.
    void writingOverARowClearsWhatTheRecordLacks()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        const qint64 id = store(dm, everyFieldSet());
        QVERIFY(dm.Ttodo.locate(QStringLiteral("id"), id));
        TodoRecord changed = ReadTodoRecord(dm.Ttodo);
        changed.ugyintezo.reset();
        changed.alert_next.reset();
        changed.rule = tism{};
        // edit puts the located row into change mode, so post writes over it instead of adding a
        // row.
        dm.Ttodo.edit();
        WriteTodoRecord(dm.Ttodo, changed);
        dm.Ttodo.post();
        QVERIFY(dm.Ttodo.locate(QStringLiteral("id"), id));
        QVERIFY(ReadTodoRecord(dm.Ttodo) == changed);
        // Checks the column itself as well as the read record, so the reset value really reached
        // the database as null.
        QVERIFY(dm.Ttodo.value(QStringLiteral("ugyintezo")).isNull());
    }

    void momentFillsADateAndATimeField()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        dm.Ttodo.open();
        dm.Ttodo.append();
        WriteMoment(dm.Ttodo, QStringLiteral("datum_tol"), QStringLiteral("ido_tol"),
                    dtv::encode(2026, 12, 24, 17, 30, 20));
        // An empty moment must leave both the date column and the time column null.
        WriteMoment(dm.Ttodo, QStringLiteral("datum_ig"), QStringLiteral("ido_ig"), std::nullopt);
        dm.Ttodo.post();
        QVERIFY(dm.Ttodo.locate(QStringLiteral("id"), dm.Ttodo.lastInsertId()));
        const TodoRecord r = ReadTodoRecord(dm.Ttodo);
        QCOMPARE(*r.datum_tol, dtv::encode(2026, 12, 24));
        QCOMPARE(*r.ido_tol, dtv::encodeTime(17, 30, 20));
        QVERIFY(!r.datum_ig && !r.ido_ig);
    }
};

QTEST_GUILESS_MAIN(TestTodoRecord)
#include "tst_todorecord.moc"
