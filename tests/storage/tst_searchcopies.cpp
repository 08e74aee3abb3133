#include "common/ZirpaError.h"
#include "storage/SchemaScript.h"
#include "storage/SearchCopies.h"
#include "storage/TDM.h"
#include "support/TempProgramFolder.h"
#include "support/TodoRows.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

// The list AddMissingSearchCopies is expected to return, in this order, when all four objects are
// missing.
const QStringList kSearchObjects{"todo_search", "trgTodoSearchInsert", "trgTodoSearchUpdate",
                                 "trgTodoSearchDelete"};

void exec(TDM& dm, const QString& script)
{
    // A script is split on ';' and each statement runs on its own; an empty script runs nothing,
    // as the "rows appended" row relies on.
    for (const QString& sql : script.split(u';', Qt::SkipEmptyParts)) {
        QSqlQuery q(dm.DB.connection());
        QVERIFY2(q.exec(sql), qPrintable(sql + u' ' + q.lastError().text()));
    }
}

// The copies as "id|leiras|ugyintezo", by id.
QStringList copiesOf(TDM& dm)
{
    QStringList rows;
    QSqlQuery q(dm.DB.connection());
    q.exec("SELECT id, leiras, ugyintezo FROM todo_search ORDER BY id");
    while (q.next())
        rows << q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString();
    return rows;
}

// Every schema object's type, name and SQL, ordered by name, so that two calls can show whether
// anything was added or altered.
QStringList schemaOf(TDM& dm)
{
    QStringList objects;
    QSqlQuery q(dm.DB.connection());
    q.exec("SELECT type || ' ' || name || ' ' || sql FROM sqlite_master ORDER BY name");
    while (q.next())
        objects << q.value(0).toString();
    return objects;
}

// A diary with two to-dos written through the cursor, as the wizard writes them.
struct Diary
{
    // A new diary gives the two to-dos ids 1 and 2, which every expected copy list below assumes.
    Diary()
    {
        dm.openMain(folder.path());
        AddTodo(dm, {{"leiras", QStringLiteral("árvíztűrő tükörfúrógép")}, {"ugyintezo", "Ödön"}});
        AddTodo(dm, {{"leiras", QStringLiteral("Számla")}});
    }
    TempProgramFolder folder;
    TDM dm;
};

} // namespace

class TestSearchCopies : public QObject
{
    Q_OBJECT

private slots:
    // Whatever statement writes todo (the wizard's cursor, the copy of a
    // recurring to-do, the grid's write-back, an import, a delete), the
    // upper-case copies follow it, accented letters included.
    void everyWriterKeepsTheCopies_data()
    {
        QTest::addColumn<QString>("statements");
        QTest::addColumn<QStringList>("copies");
        const QString first = QStringLiteral("1|ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP|ÖDÖN");
        // Upper-casing covers accented letters and full Unicode mappings, such as ß becoming SS,
        // and keeps % and _ literally. A null or empty text becomes an empty copy and a number is
        // copied as its text. The copy follows a changed id, and a replaced row leaves one copy,
        // not two.
        QTest::newRow("rows appended") << "" << QStringList{first, "2|SZÁMLA|"};
        QTest::newRow("a row copied from another")
            << "INSERT INTO todo (leiras, ugyintezo, tip) SELECT leiras, ugyintezo, tip FROM todo "
               "WHERE id = 1"
            << QStringList{first, "2|SZÁMLA|", "3|ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP|ÖDÖN"};
        QTest::newRow("description edited")
            << "UPDATE todo SET leiras = 'straße 50%_x' WHERE id = 2"
            << QStringList{first, "2|STRASSE 50%_X|"};
        QTest::newRow("clerk edited") << "UPDATE todo SET ugyintezo = 'éva' WHERE id = 2"
                                      << QStringList{first, "2|SZÁMLA|ÉVA"};
        QTest::newRow("other fields edited")
            << "UPDATE todo SET tip = 3, duration = 5" << QStringList{first, "2|SZÁMLA|"};
        QTest::newRow("texts emptied")
            << "UPDATE todo SET leiras = NULL, ugyintezo = '' WHERE id = 1"
            << QStringList{"1||", "2|SZÁMLA|"};
        QTest::newRow("a number for a text")
            << "UPDATE todo SET leiras = 12 WHERE id = 2" << QStringList{first, "2|12|"};
        QTest::newRow("id changed")
            << "UPDATE todo SET id = 7 WHERE id = 2" << QStringList{first, "7|SZÁMLA|"};
        QTest::newRow("row replaced") << "INSERT OR REPLACE INTO todo (id, leiras) VALUES (2, 'új')"
                                      << QStringList{first, "2|ÚJ|"};
        QTest::newRow("one deleted") << "DELETE FROM todo WHERE id = 1" << QStringList{"2|SZÁMLA|"};
        QTest::newRow("all deleted") << "DELETE FROM todo" << QStringList{};
    }

    void everyWriterKeepsTheCopies()
    {
        QFETCH(QString, statements);
        QFETCH(QStringList, copies);
        Diary d;
        exec(d.dm, statements);
        QCOMPARE(copiesOf(d.dm), copies);
    }

    // A diary made before the copies existed gets the table, the triggers and
    // a copy of every row it has, once: a second run adds and writes nothing.
    void olderDiaryGetsTheCopiesOnce()
    {
        Diary d;
        // Dropping the table and triggers simulates an older diary, and the row added afterwards
        // has no copy until the additions run.
        exec(d.dm, "DROP TABLE todo_search; DROP TRIGGER trgTodoSearchInsert; "
                   "DROP TRIGGER trgTodoSearchUpdate; DROP TRIGGER trgTodoSearchDelete");
        AddTodo(d.dm, {{"leiras", QStringLiteral("ébresztő")}});

        // All four objects come back, and every existing row, including the one added without
        // triggers, gets a copy.
        QCOMPARE(AddMissingSearchCopies(d.dm.DB, DiarySchemaScript()), kSearchObjects);
        QCOMPARE(copiesOf(d.dm),
                 (QStringList{"1|ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP|ÖDÖN", "2|SZÁMLA|", "3|ÉBRESZTŐ|"}));
        // The restored insert trigger already copies a new row.
        AddTodo(d.dm, {{"leiras", QStringLiteral("ünnep")}});
        QCOMPARE(copiesOf(d.dm).last(), QStringLiteral("4|ÜNNEP|"));

        const QStringList schema = schemaOf(d.dm);
        // A second run finds nothing missing, returns an empty list and leaves every object
        // exactly as it was.
        QCOMPARE(AddMissingSearchCopies(d.dm.DB, DiarySchemaScript()), QStringList());
        QCOMPARE(schemaOf(d.dm), schema);
    }

    // Copies left stale while a trigger was missing are made afresh with it.
    void missingTriggerRenewsTheCopies()
    {
        Diary d;
        // With the update trigger gone, the edit leaves the copy of row 2 showing the old text.
        exec(d.dm,
             "DROP TRIGGER trgTodoSearchUpdate; UPDATE todo SET leiras = 'kész' WHERE id = 2");
        QCOMPARE(copiesOf(d.dm).last(), QStringLiteral("2|SZÁMLA|"));
        // Only the trigger is reported as added, yet the stale copy is made afresh with it.
        QCOMPARE(AddMissingSearchCopies(d.dm.DB, DiarySchemaScript()),
                 QStringList{"trgTodoSearchUpdate"});
        QCOMPARE(copiesOf(d.dm).last(), QStringLiteral("2|KÉSZ|"));
    }

    // The additions are one change: one that fails leaves the diary as it was.
    void failedAdditionAddsNothing()
    {
        Diary d;
        exec(d.dm, "DROP TABLE todo_search; DROP TRIGGER trgTodoSearchInsert; "
                   "CREATE VIEW todo_search AS SELECT 1 AS id");
        const QStringList schema = schemaOf(d.dm);
        QVERIFY_THROWS_EXCEPTION(ZirpaError, AddMissingSearchCopies(d.dm.DB, DiarySchemaScript()));
        QCOMPARE(schemaOf(d.dm), schema);
        // Besides the unchanged schema, no transaction may be left open after the throw.
        QVERIFY(!d.dm.DB.inTransaction());
    }
};

QTEST_GUILESS_MAIN(TestSearchCopies)
#include "tst_searchcopies.moc"
