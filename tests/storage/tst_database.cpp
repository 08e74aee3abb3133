/*
 * Tests the storage layer against real diary files in fresh temporary program folders. TDM opens
 * the diary file zirpa.abs and exposes table cursors (Ttodo, Tkategoria, Tsetup) and queries (Q1,
 * Qalakit). The tests cover the schema, cursor navigation and posting, named parameters,
 * transaction guards and nested savepoints, writers held back by a LongTransaction, survival of a
 * killed process, exclusive locking across processes, refusal of unusable files and repair in
 * place. Whatever must persist is checked by closing the diary and reading it again through a new
 * TDM in categoryNamesIn. Errors arrive as ZirpaError, whose message text is checked. The locking
 * tests use POSIX fork, pipes and getpwnam.
 */
#include "common/ZirpaError.h"
#include "storage/Database.h"
#include "storage/Query.h"
#include "storage/ScopedOpen.h"
#include "storage/TDM.h"
#include "storage/TableCursor.h"
#include "storage/Transaction.h"
#include "storage/WriterQueue.h"
#include "support/DiaryFixtures.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The bytes of a diary with a few hundred to-dos whose table's first page is
// overwritten with garbage.
QByteArray DiaryWithDamagedPage(const QString& table)
{
    // The inner block fills the diary and closes it before the file's bytes are read, so the copy
    // holds the finished file.
    TempProgramFolder folder;
    {
        TDM dm;
        dm.openMain(folder.path());
        // One transaction wraps all 300 appends, so they reach the file together at commit.
        Transaction transaction(dm.DB);
        dm.Ttodo.open();
        for (int i = 0; i < 300; ++i) {
            dm.Ttodo.append();
            // Each description is repeated eight times, which makes the rows long.
            dm.Ttodo.setValue("leiras", QStringLiteral("teendő %1 ").arg(i).repeated(8));
            dm.Ttodo.post();
        }
        transaction.commit();
        dm.closeMain();
    }
    return WithPageDamaged(folder.file("zirpa.abs"), table);
}

void addCategory(TDM& dm, const char* name)
{
    dm.Tkategoria.append();
    dm.Tkategoria.setValue("nev", QString::fromUtf8(name));
    dm.Tkategoria.post();
}

// The category names a diary holds, read by a later start.
QStringList categoryNamesIn(const QString& folder)
{
    // A new TDM reads the file afresh, so only changes that reached the file are listed.
    TDM dm;
    dm.openMain(folder);
    dm.Tkategoria.open();
    QStringList names;
    // first() and next() return false once no row is left, which ends the loop. An empty table
    // gives an empty list.
    for (bool row = dm.Tkategoria.first(); row; row = dm.Tkategoria.next())
        names << dm.Tkategoria.value("nev").toString();
    return names;
}

QStringList indexesOf(Database& db, const QString& table)
{
    QStringList names;
    QSqlQuery q(db.connection());
    // Indexes SQLite builds on its own for constraints have NULL sql, so only explicitly created
    // indexes are listed.
    q.prepare(
        "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL");
    q.addBindValue(table);
    q.exec();
    while (q.next())
        names << q.value(0).toString();
    return names;
}

qint64 appendTodo(TableCursor& todo, const QString& leiras)
{
    todo.append();
    todo.setValue("leiras", leiras);
    todo.post();
    // Returns the id the database gave the new row.
    return todo.lastInsertId();
}

} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    void schemaHasEveryFieldAndIndex()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        const QStringList todoFields{"id",
                                     "letrehozva",
                                     "leiras",
                                     "elintezve",
                                     "ugyintezo",
                                     "tip",
                                     "datum_tol",
                                     "ido_tol",
                                     "datum_ig",
                                     "ido_ig",
                                     "prioritas",
                                     "kategoria",
                                     "duration",
                                     "ism_tip",
                                     "ism_ho",
                                     "ism_ho_ig",
                                     "ism_nap",
                                     "ism_nap_ig",
                                     "ism_hetnap",
                                     "ism_hetnap_ig",
                                     "ism_hn1",
                                     "ism_hn2",
                                     "ism_hn3",
                                     "ism_hn4",
                                     "ism_hn5",
                                     "ism_hn6",
                                     "ism_hn7",
                                     "alapjan",
                                     "alert_tip",
                                     "alert_elotte",
                                     "alert_nappalelotte",
                                     "alert_ido",
                                     "alert_next",
                                     "alert_volt",
                                     "hang",
                                     "run",
                                     "uid",
                                     "ablakid"};
        // QStringList comparison is ordered, so the column order is checked as well as the names.
        QCOMPARE(dm.DB.columnsOf("todo"), todoFields);
        QCOMPARE(dm.DB.columnsOf("kategoria"), (QStringList{"id", "nev", "kep", "ord"}));
        QCOMPARE(dm.DB.columnsOf("setup"),
                 (QStringList{"nev", "tipus", "v_logical", "v_string", "v_integer", "v_memo"}));
        const QStringList indexes = indexesOf(dm.DB, "todo");
        QVERIFY(indexes.contains("idxUid"));
        QVERIFY(indexes.contains("idxAblakid"));

        // The earliest pending alert is read through the partial index, not a scan.
        QSqlQuery plan(dm.DB.connection());
        // The query matches the partial index's WHERE clause. Column 3 of an EXPLAIN QUERY PLAN
        // row is its detail text, which names the index used.
        QVERIFY(plan.exec("EXPLAIN QUERY PLAN SELECT MIN(alert_next) AS m FROM todo "
                          "WHERE (elintezve IS NULL) AND (alert_next IS NOT NULL)"));
        QVERIFY(plan.next());
        QVERIFY2(plan.value(3).toString().contains("idxAlertPending"),
                 qPrintable(plan.value(3).toString()));
    }

    void postWritesOnlySetFieldsAndDefaultsApply()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        dm.Ttodo.open();
        // A freshly opened empty table is already at eof.
        QVERIFY(dm.Ttodo.eof());
        const qint64 id = appendTodo(dm.Ttodo, "Üzleti megbeszélés");
        QCOMPARE(dm.Ttodo.value("id").toLongLong(), id);
        // The unset fields take their schema defaults: duration 0, alert_nappalelotte 1, ablakid
        // NULL.
        QCOMPARE(dm.Ttodo.value("duration").toInt(), 0);
        QCOMPARE(dm.Ttodo.value("alert_nappalelotte").toInt(), 1);
        QVERIFY(dm.Ttodo.value("ablakid").isNull());
        QVERIFY(dm.Ttodo.isNull("elintezve"));

        dm.Ttodo.edit();
        dm.Ttodo.setValue("elintezve", 46000.5);
        // The length 6 is given explicitly so the embedded zero byte is kept. The blob must come
        // back byte for byte.
        dm.Ttodo.setValue("hang", QByteArray("RIFF\0\x01", 6));
        QCOMPARE(dm.Ttodo.value("elintezve").toDouble(),
                 46000.5); // pending value visible while editing
        dm.Ttodo.post();
        QCOMPARE(dm.Ttodo.value("leiras").toString(), QStringLiteral("Üzleti megbeszélés"));
        QCOMPARE(dm.Ttodo.value("hang").toByteArray(), QByteArray("RIFF\0\x01", 6));

        dm.Ttodo.edit();
        // An empty QVariant writes NULL back into the field.
        dm.Ttodo.setValue("elintezve", QVariant());
        dm.Ttodo.post();
        QVERIFY(dm.Ttodo.isNull("elintezve"));
    }

    void navigateLocateAndDelete()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        TableCursor& t = dm.Ttodo;
        t.open();
        const qint64 a = appendTodo(t, "a");
        const qint64 b = appendTodo(t, "b");
        const qint64 c = appendTodo(t, "c");
        QCOMPARE(t.recordCount(), 3);

        QVERIFY(t.first());
        QCOMPARE(t.value("id").toLongLong(), a);
        QVERIFY(t.next());
        QVERIFY(t.next());
        QCOMPARE(t.value("id").toLongLong(), c);
        QVERIFY(!t.next());
        QVERIFY(t.eof());
        QVERIFY(t.last());
        // prior() from the last row lands on the middle one.
        QVERIFY(t.prior());
        QCOMPARE(t.value("leiras").toString(), QStringLiteral("b"));

        QVERIFY(t.locate("leiras", "c"));
        QVERIFY(!t.locate("leiras", "C"));       // exact comparison
        QCOMPARE(t.value("id").toLongLong(), c); // a failed locate stays put
        QVERIFY(t.locate("id", b));
        // Removing b moves to c (the next row). Removing c, now the last row, moves to a (the
        // prior one). Removing a leaves the cursor at eof.
        t.remove();
        QCOMPARE(t.value("id").toLongLong(), c); // the next row becomes current
        t.remove();
        QCOMPARE(t.value("id").toLongLong(), a); // else the prior one
        t.remove();
        QVERIFY(t.eof());
        QCOMPARE(t.recordCount(), 0);

        // Ids are never reused: a later occurrence may still point at a deleted series head.
        QVERIFY(appendTodo(t, "d") > c);
    }

    void unknownFieldsAndMisuseRaise()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        dm.Ttodo.open();
        // edit() needs a current row, so it throws on an empty table.
        QVERIFY_THROWS_EXCEPTION(ZirpaError, dm.Ttodo.edit()); // no row
        dm.Ttodo.append();
        try {
            // The field name is checked against the table's columns and rejected with "<name> mező
            // nem létezik!" before it reaches any SQL.
            dm.Ttodo.setValue("leiras; DROP TABLE todo", "x");
            QFAIL("unknown field accepted");
        } catch (const ZirpaError& e) {
            QCOMPARE(e.message(), QStringLiteral("leiras; DROP TABLE todo mező nem létezik!"));
        }
        // cancel() drops the appended row that was never posted.
        dm.Ttodo.cancel();
        TableCursor missing(dm.DB, "nincs");
        // Constructing a cursor on a missing table succeeds; the error comes at open().
        QVERIFY_THROWS_EXCEPTION(ZirpaError, missing.open());
    }

    void queryBindsNamedParameters()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        dm.Ttodo.open();
        // Quotes, percent and underscore must survive binding unchanged. With "=" they are plain
        // characters, not LIKE wildcards.
        appendTodo(dm.Ttodo, "O'Brien \"idézet\" %_");
        appendTodo(dm.Ttodo, "más");

        Query& q = dm.Q1;
        q.setSql("SELECT id, leiras FROM todo WHERE leiras = :text ORDER BY id");
        q.setParam("text", "O'Brien \"idézet\" %_");
        q.open();
        QVERIFY(!q.eof());
        QCOMPARE(q.value("leiras").toString(), QStringLiteral("O'Brien \"idézet\" %_"));
        QVERIFY(!q.next());
        q.close();

        dm.Qalakit.setSql("UPDATE todo SET duration = duration + :d WHERE leiras = :l");
        // setParam accepts the name with or without the leading colon.
        dm.Qalakit.setParam(":d", 15);
        dm.Qalakit.setParam("l", "más");
        dm.Qalakit.exec();
        QCOMPARE(dm.Qalakit.rowsAffected(), 1);
        // Upper and lower case follow Unicode, not only ASCII.
        q.setSql("SELECT UPPER(:t) AS u, LOWER(:t) AS l");
        q.setParam("t", QStringLiteral("Árvíztűrő tükörfúrógép"));
        q.open();
        QCOMPARE(q.value("u").toString(), QStringLiteral("ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP"));
        QCOMPARE(q.value("l").toString(), QStringLiteral("árvíztűrő tükörfúrógép"));
        // The invalid SQL must raise a ZirpaError by the time the query is opened.
        QVERIFY_THROWS_EXCEPTION(ZirpaError, [&] {
            q.setSql("SELEC nonsense");
            q.open();
        }());
    }

    // The guard rolls back whatever it did not commit, also past an exception,
    // and an inner guard is a savepoint that the outer rollback still undoes.
    // Other writers' changes during a long transaction (the settings dialog's
    // visit) wait and run after it, in order, whether it commits or not; a
    // failing one is reported and keeps no other from running.
    void longTransactionHoldsOtherWriters_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::addColumn<QStringList>("kept");
        // The visit's own category survives only a commit. The queued writers' categories survive
        // either way.
        QTest::newRow("committed") << true << QStringList{"beállítás", "riasztás", "napló"};
        QTest::newRow("rolled back") << false << QStringList{"riasztás", "napló"};
    }

    void longTransactionHoldsOtherWriters()
    {
        QFETCH(bool, commit);
        QFETCH(QStringList, kept);
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        dm.Tkategoria.open();
        WriterQueue writers;
        // heldChanged must fire twice: true when the visit takes hold and false when it ends.
        QSignalSpy held(&writers, &WriterQueue::heldChanged);
        QStringList reported;
        // Failures of queued writers go to this reporter instead of propagating.
        writers.setErrorReport([&](const ZirpaError& e) { reported << e.message(); });
        {
            LongTransaction visit(dm.DB, writers);
            addCategory(dm, "beállítás");
            // While the visit is open, run() queues the writer instead of calling it.
            writers.run([&] { addCategory(dm, "riasztás"); });
            writers.run([] { throw ZirpaError(QStringLiteral("busy")); });
            writers.run([&] { addCategory(dm, "napló"); });
            QCOMPARE(writers.waiting(), 3);
            QCOMPARE(dm.Tkategoria.recordCount(), 1); // nothing of theirs ran inside it
            if (commit)
                visit.commit();
        }
        // Leaving the scope ran all three: the throwing one was reported as "busy" and "napló"
        // still ran after it.
        QCOMPARE(writers.waiting(), 0);
        QCOMPARE(reported, QStringList{"busy"});
        QCOMPARE(held.count(), 2);
        QVERIFY(held.at(0).at(0).toBool() && !held.at(1).at(0).toBool());
        writers.run([&] { addCategory(dm, "azonnal"); }); // nothing open: runs at once
        kept << QStringLiteral("azonnal");
        dm.closeMain();
        // Names come back in insertion order, with the queued writers' rows after the visit's own
        // row.
        QCOMPARE(categoryNamesIn(folder.path()), kept);
    }

    void transactionGuardCommitsOrRollsBack()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        // A shared cursor opened for one use is closed again when the use fails.
        QVERIFY_THROWS_EXCEPTION(ZirpaError, [&] {
            const ScopedOpen open(dm.Ttodo);
            dm.Ttodo.locate("nosuchfield", 1);
        }());
        QVERIFY(!dm.Ttodo.isOpen());
        dm.Tkategoria.open();
        // The guard's destructor rolls back when the exception unwinds, so no row and no open
        // transaction remain.
        QVERIFY_THROWS_EXCEPTION(ZirpaError, [&] {
            Transaction transaction(dm.DB);
            addCategory(dm, "munka");
            dm.DB.exec("INSERT INTO nosuchtable VALUES (1)");
            transaction.commit();
        }());
        QVERIFY(!dm.DB.inTransaction());
        QCOMPARE(dm.Tkategoria.recordCount(), 0);

        // A COMMIT the engine refuses (here a deferred constraint) leaves
        // nothing behind: no change, no open transaction the next one nests in.
        dm.DB.exec("PRAGMA foreign_keys=ON");
        dm.DB.exec("CREATE TEMP TABLE parent(id INTEGER PRIMARY KEY)");
        dm.DB.exec("CREATE TEMP TABLE child(pid REFERENCES parent(id) DEFERRABLE INITIALLY "
                   "DEFERRED)");
        QVERIFY_THROWS_EXCEPTION(ZirpaError, [&] {
            Transaction transaction(dm.DB);
            addCategory(dm, "munka");
            dm.DB.exec("INSERT INTO temp.child VALUES (99)");
            transaction.commit();
        }());
        QVERIFY(!dm.DB.inTransaction());
        QCOMPARE(dm.Tkategoria.recordCount(), 0);

        {
            // The uncommitted inner guard undoes only its own "otthon", while the committed inner
            // "család" joins the outer transaction, giving 2 rows.
            Transaction outer(dm.DB);
            addCategory(dm, "sport");
            {
                Transaction inner(dm.DB);
                addCategory(dm, "otthon");
            } // not committed: only "otthon" goes
            {
                Transaction inner(dm.DB);
                addCategory(dm, "család");
                inner.commit();
            }
            QCOMPARE(dm.Tkategoria.recordCount(), 2);
            outer.commit();
        }
        {
            // Committing the inner savepoint doesn't save "ünnep", because the outer guard ends
            // without commit and undoes it.
            Transaction outer(dm.DB);
            Transaction inner(dm.DB);
            addCategory(dm, "ünnep");
            inner.commit();
        } // the outer one rolls back what the committed inner one did
        dm.closeMain();
        // Only "sport" and "család" reached the file.
        QCOMPARE(categoryNamesIn(folder.path()), QStringList({"sport", "család"}));
    }

    // A posted change survives a process that never closed the database.
    void postedChangeSurvivesAKilledProcess()
    {
        TempProgramFolder folder;
        {
            // Uses Database and TableCursor directly, without TDM, so nothing closes the
            // connection before the files are copied.
            Database raw("killed");
            raw.setFileName(folder.file("zirpa.abs"));
            raw.open(Database::Access::Exclusive);
            TableCursor todo(raw, "todo");
            todo.open();
            appendTodo(todo, "túléli");
            // Leave the connection open and copy the files as a crash would leave them.
            QVERIFY(QFile::copy(folder.file("zirpa.abs"), folder.file("copy.abs")));
            if (QFile::exists(folder.file("zirpa.abs-wal")))
                QVERIFY(QFile::copy(folder.file("zirpa.abs-wal"), folder.file("copy.abs-wal")));
        }
        Database copy("reopened");
        copy.setFileName(folder.file("copy.abs"));
        // Opening the copy must take in its WAL file, which carries the matching "-wal" name.
        copy.open(Database::Access::Shared);
        TableCursor todo(copy, "todo");
        todo.open();
        QVERIFY(todo.locate("leiras", "túléli"));
    }

    void secondOpeningOfTheDiaryIsRefused()
    {
        TempProgramFolder folder;
        TDM first;
        first.openMain(folder.path());
        TDM second;
        try {
            // A second opening, even from the same process, is refused with a message containing
            // "locked".
            second.openMain(folder.path());
            QFAIL("a second process could open the diary");
        } catch (const ZirpaError& e) {
            QVERIFY2(e.message().contains("locked"), qPrintable(e.message()));
        }
    }

    void lockHeldByAnotherProcessIsSeen()
    {
        TempProgramFolder folder;
        const QString diary = folder.file("zirpa.abs");
        QVERIFY(!Database::isLockedElsewhere(diary));
        // ready tells the parent that the child holds the diary, and release tells the child to
        // let go.
        int ready[2];
        int release[2];
        QCOMPARE(::pipe(ready), 0);
        QCOMPARE(::pipe(release), 0);
        const pid_t child = ::fork();
        // The child opens the diary and blocks until release. _exit ends it without running the
        // test's shutdown code.
        if (child == 0) {
            TDM dm;
            dm.openMain(folder.path());
            (void)!::write(ready[1], "x", 1);
            char c;
            (void)!::read(release[0], &c, 1);
            ::_exit(0);
        }
        char c = 0;
        // Blocks until the child has opened the diary.
        QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
        // The result is asserted only after the child is released and reaped, so a failing check
        // can't leave the child blocked.
        const bool seenWhileHeld = Database::isLockedElsewhere(diary);
        (void)!::write(release[1], "x", 1);
        ::waitpid(child, nullptr, 0);
        QVERIFY(seenWhileHeld);
        // Once the child has exited the lock is gone, and a file that doesn't exist counts as not
        // locked.
        QVERIFY(!Database::isLockedElsewhere(diary));
        QVERIFY(!Database::isLockedElsewhere(folder.file("no-such-file.abs")));
    }

    void unusableFilesAreReportedAndLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason"); // part of the message, empty: the engine's own
        QTest::newRow("text file") << QByteArray("this is not a database\n") << QString();
        QTest::newRow("empty file") << QByteArray() << QString();
        QByteArray damaged = FileBytes(TempProgramFolder::stageFile("zirpa.abs"));
        QVERIFY(damaged.size() > 4096);
        // Overwrites bytes 100 to 4095 of the first 4096-byte page, leaving the 100-byte SQLite
        // file header intact.
        for (int i = 100; i < 4096; ++i)
            damaged[i] = char(0xA5);
        QTest::newRow("damaged header page") << damaged << QString();
        QTest::newRow("database without diary tables")
            << FileBytes(TempProgramFolder::stageFile("nevnap.abs")) << QString();
        // A diary that opens and lists its tables, but one page of a table is
        // garbage: found before the first write, not at some later read.
        for (const char* table : {"todo", "setup"}) {
            QTest::newRow(qPrintable(QStringLiteral("damaged %1 page").arg(table)))
                << DiaryWithDamagedPage(QLatin1StringView(table)) << QStringLiteral("damaged");
        }
    }

    void unusableFilesAreReportedAndLeftAlone()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        TempProgramFolder folder;
        folder.writeFile("zirpa.abs", content);
        TDM dm;
        try {
            dm.openMain(folder.path());
            QFAIL("the file was opened");
        } catch (const ZirpaError& e) {
            // An empty reason checks only that opening failed, not the message wording.
            if (!reason.isEmpty()) {
                QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
                QVERIFY2(e.message().contains(folder.file("zirpa.abs")), qPrintable(e.message()));
                QVERIFY(e.message().contains("restore a copy"));
                QVERIFY(e.message().contains("megsérült"));
            }
        }
        // A refused file is left closed and byte for byte unchanged.
        QVERIFY(!dm.DB.isOpen());
        QCOMPARE(FileBytes(folder.file("zirpa.abs")), content);
    }

    // Root can write any file, so the read-only diary is opened by "nobody".
    void readOnlyDiaryIsReportedAsSuch()
    {
        // The test is skipped unless it runs as root and a user named "nobody" exists.
        if (::geteuid() != 0 || !::getpwnam("nobody"))
            QSKIP("needs root and the user nobody");
        TempProgramFolder folder;
        QVERIFY(MakeDiaryReadOnlyForOthers(folder));
        // The message must carry both the English and the Hungarian wording, plus the diary's
        // path.
        const QString message = OpenDiaryInChild(folder.path(), true);
        QVERIFY2(message.contains("read-only") && message.contains("csak olvasható") &&
                     message.contains(folder.file("zirpa.abs")),
                 qPrintable(message));
    }

    void missingNameDayFileIsNamed()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        try {
            // The diary opens, but the name-day file is missing, so the error names its full path.
            // No file is created in its place.
            dm.openNameDays();
            QFAIL("a missing name-day file was opened");
        } catch (const ZirpaError& e) {
            QVERIFY2(e.message().contains(folder.file("nevnap.abs")), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(folder.file("nevnap.abs")));
    }

    void missingDiaryIsNotCreated()
    {
        TempProgramFolder folder;
        // The folder starts with a diary file: remove returns true only when it existed.
        QVERIFY(QFile::remove(folder.file("zirpa.abs")));
        TDM dm;
        QVERIFY_THROWS_EXCEPTION(ZirpaError, dm.openMain(folder.path()));
        QVERIFY(!QFile::exists(folder.file("zirpa.abs")));
    }

    void repairInPlaceKeepsTheData()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        dm.Ttodo.open();
        for (int i = 0; i < 50; ++i)
            appendTodo(dm.Ttodo, QString("teendő %1").arg(i));
        // The cursor is closed before the repair and reopened after it.
        dm.Ttodo.close();
        dm.DB.repairInPlace();
        QVERIFY(dm.DB.isOpen());
        // The repair leaves no zirpa.abs.tmp file behind.
        QVERIFY(!QFile::exists(folder.file("zirpa.abs.tmp")));
        dm.Tsetup.open();
        dm.Ttodo.open();
        QCOMPARE(dm.Ttodo.recordCount(), 50);
        QVERIFY(dm.Ttodo.locate("leiras", "teendő 49"));
        // Still held exclusively after the repair.
        TDM other;
        QVERIFY_THROWS_EXCEPTION(ZirpaError, other.openMain(folder.path()));
    }
};

// No widgets are used, so no GUI application object is created.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
