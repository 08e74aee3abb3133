// Kills a real process right after each write of a change made of several
// statements and checks, as the next start would, that the diary holds the
// change whole or not at all and is intact.
//
// The test runs itself as the child: "--child <change> <folder>" makes the
// change on the diary in <folder>. With ZIRPA_KILL_AT_WRITE=N in its
// environment the child kills itself (SIGKILL) right after its N-th write;
// without it, it reports how many writes the whole change took and the diary
// as it stood after each commit.
#include "common/Clock.h"
#include "common/ui/Prompter.h"
#include "integration/TFrissit.h"
#include "model/Completion.h"
#include "model/WizardFinish.h"
#include "storage/Database.h"
#include "storage/FirstStartData.h"
#include "storage/SchemaScript.h"
#include "storage/SchemaUpgrade.h"
#include "storage/Settings.h"
#include "storage/TDM.h"
#include "support/RecordingPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TodoRows.h"
#include "model/ListQuery.h"
#include "model/TodoCommands.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <functional>

namespace {

// Each entry of Changes() is one change made of several statements: prepare builds its diary in a
// temporary folder, make runs it inside the child, and nextStart repeats what the next start would
// do. killedAfterEachWrite first runs the child unkilled to learn the write count and the states
// it may end in, then reruns it on a fresh copy for every write count and compares the reopened
// diary's dump with those states. realProgramKilledWhileStarting does the same with the killable
// program binary, counting its writes from standard error and checking groups of facts that must
// agree rather than whole dumps. The child's write hook and its globals are set only between
// opening the diary and closing it.
constexpr char kKillVariable[] = "ZIRPA_KILL_AT_WRITE";
// Separates the states in the child's output; runChild splits on it followed by a newline, so it
// must match what RunChild prints before each state.
constexpr char kCommitMarker[] = "--- after commit ---";

// Every table and index and every row, in a stable order: two diaries with
// the same text hold the same data.
QString DumpDiary(QSqlDatabase db)
{
    // Schema lines come first, as type|name|sql, with sqlite_master ordered by type and then name,
    // so equal diaries list them alike whatever order they were created in.
    QStringList lines;
    QStringList tables;
    QSqlQuery schema(db);
    schema.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    while (schema.next()) {
        lines << schema.value(0).toString() + u'|' + schema.value(1).toString() + u'|' +
                     schema.value(2).toString();
        // Tables whose names start with sqlite_ get a schema line but their rows are not dumped.
        if (schema.value(0).toString() == u"table" &&
            !schema.value(1).toString().startsWith(u"sqlite_"))
            tables << schema.value(1).toString();
    }
    for (const QString& table : tables) {
        QSqlQuery rows(db);
        // rowid is selected first, so a row that keeps its values but lands on another rowid still
        // changes the dump; the table name is quoted as an SQL identifier.
        rows.exec(QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(table));
        while (rows.next()) {
            QStringList values;
            for (int i = 0; i < rows.record().count(); ++i) {
                const QVariant v = rows.value(i);
                // Doubles get 17 significant digits, enough to tell any two distinct doubles
                // apart, so a change in the last bit is not hidden by a shorter text; blobs are
                // written as hex and NULL as the word NULL.
                values << (v.isNull() ? QStringLiteral("NULL")
                           : v.typeId() == QMetaType::Double
                               ? QString::number(v.toDouble(), 'g', 17)
                           : v.typeId() == QMetaType::QByteArray
                               ? QString::fromLatin1(v.toByteArray().toHex())
                               : v.toString());
            }
            // One line per row, as table:rowid|value|value, in rowid order.
            lines << table + u':' + values.join(u'|');
        }
    }
    return lines.join(u'\n');
}

struct DiaryState
{
    QString dump;
    QString integrity;
};

DiaryState ReadDiaryState(const QString& folder)
{
    Database db(QStringLiteral("crash-check"));
    db.setFileName(QDir(folder).filePath(QStringLiteral("zirpa.abs")));
    db.open(Database::Access::Exclusive);
    DiaryState state;
    QSqlQuery check(db.connection());
    check.exec(QStringLiteral("PRAGMA integrity_check"));
    state.integrity = check.next() ? check.value(0).toString() : QStringLiteral("no answer");
    check.finish();
    state.dump = DumpDiary(db.connection());
    return state;
}

qint64 RecurringTodo(TDM& dm)
{
    return AddTodo(dm, {{"leiras", "heti jelentés"},
                        {"tip", 0},
                        {"datum_tol", dtv::encode(2026, 12, 14)},
                        {"ido_tol", dtv::encodeTime(9, 0)},
                        {"datum_ig", dtv::encode(2026, 12, 14)},
                        {"ido_ig", dtv::encodeTime(9, 0)},
                        {"ism_tip", 3},
                        {"ism_hn1", true},
                        {"alert_tip", 1},
                        {"alert_elotte", 15},
                        {"alert_next", dtv::encode(2026, 12, 14, 8, 45)}});
}

// One change of several statements: how its diary is prepared, the change
// itself, and what the next start does about a change that was cut short.
struct Change
{
    // The data row's name and the word passed after --child; FindChange matches it exactly.
    const char* name;
    // Builds the diary in the original folder; every run, reference or killed, starts from a copy
    // of the result.
    std::function<void(TempProgramFolder&)> prepare;
    // The change itself, run in the child once the write hook is installed.
    std::function<void(TDM&, const QString& folder)> make;
    // Each commit leaves a state the next start accepts (version steps).
    bool commitsAreSteps = false;
    // Run after a kill, as the next start would; nothing for changes a user makes.
    std::function<void(TDM&, const QString& folder)> nextStart = {};
};

// Runs the version check against dm's setup table and database; when the check asks for a change,
// UpgradeDiarySchema runs from the version it reports and repair is set to false, while the
// callback's second number is ignored. It serves as both the change and the next start, so on a
// diary it has already upgraded it must leave the state the reference run reached.
void upgradeAsTheMainWindowDoes(TDM& dm, const QString&)
{
    TFrissit frissit;
    frissit.Verzio = QStringLiteral("2.20");
    frissit.SetupTable = &dm.Tsetup;
    frissit.DB = &dm.DB;
    frissit.OnNeedChangeDB = [&](int from, int, bool& repair) {
        UpgradeDiarySchema(dm, from, [] {});
        repair = false;
    };
    frissit.CheckDatabaseVersion();
}

// Creates the first-start data only while the reg_dl setting is not true, so running it again
// after a whole first run changes nothing; that is what lets the same function be the change and
// its next start.
void firstStartWhenNotDone(TDM& dm, const QString& folder)
{
    if (!ReadSetting(dm, QStringLiteral("reg_dl")).toBool())
        CreateFirstStartData(dm, folder, [] {});
}

// Built once on the first call; its order is the order of the data rows, and FindChange hands out
// pointers into it that stay valid for the life of the process.
const QVector<Change>& Changes()
{
    static const QVector<Change> changes = {
        {"completion-with-follower",
         [](TempProgramFolder& f) {
             TDM dm;
             dm.openMain(f.path());
             RecurringTodo(dm);
         },
         [](TDM& dm, const QString&) { ToggleTodoDone(dm, 1); }},
        {"undo-completion",
         [](TempProgramFolder& f) {
             TDM dm;
             dm.openMain(f.path());
             ToggleTodoDone(dm, RecurringTodo(dm));
         },
         [](TDM& dm, const QString&) { ToggleTodoDone(dm, 1); }},
        {"wizard-finish-name-days",
         [](TempProgramFolder& f) {
             // Only the name-day file is copied in; the diary itself stays as the folder holds it.
             QFile::copy(TempProgramFolder::stageFile("nevnap.abs"), f.file("nevnap.abs"));
         },
         [](TDM& dm, const QString&) {
             WizardValues v;
             v.preset = WizardPreset::NameDay;
             v.leiras = QStringLiteral("Anna, Béla, Ágota");
             v.alert = WizardAlertChoice::DayBefore;
             v.alertTime = dtv::encodeTime(8, 0);
             (void)FinishWizard(dm, v);
         }},
        {"first-start-data", [](TempProgramFolder&) {}, firstStartWhenNotDone, false,
         firstStartWhenNotDone},
        {"schema-upgrade",
         [](TempProgramFolder& f) {
             // The folder's diary is replaced by one built from the db_v110.sql script, so the
             // change has an old schema to upgrade.
             QFile::remove(f.file("zirpa.abs"));
             CreateDatabaseFromScript(f.file("zirpa.abs"),
                                      QStringLiteral(ZIRPA_TEST_DATA_DIR "/db_v110.sql"));
         },
         upgradeAsTheMainWindowDoes, true, upgradeAsTheMainWindowDoes},
        {"delete-all-listed",
         [](TempProgramFolder& f) {
             TDM dm;
             dm.openMain(f.path());
             for (int i = 0; i < 5; ++i)
                 AddTodo(dm, {{"leiras", QStringLiteral("teendő %1").arg(i)}, {"tip", 5}});
         },
         [](TDM& dm, const QString&) {
             ListFilter all;
             DeleteListedTodos(dm, BuildListQueryText(all, Today()));
         }},
    };
    return changes;
}

// Linear search by exact name; nullptr for an unknown name, which RunChild turns into exit code 3.
const Change* FindChange(const QString& name)
{
    for (const Change& c : Changes()) {
        if (name == QLatin1StringView(c.name))
            return &c;
    }
    return nullptr;
}

// ---- the child ----

int g_writesLeft = -1; // -1: count only
// Every hook call counts, including the one that triggers the kill; only a child that ends
// normally prints the total.
int g_writes = 0;
// Set only while the change runs, so no commit outside that window is dumped.
TDM* g_childDiary = nullptr;
// One dump per commit, filled only in count mode.
QStringList g_commitStates;

// Called through Database's write hook with a word naming each write. In kill mode it counts
// g_writesLeft down and raises SIGKILL at 0: with N = 2 the first write leaves 1 and the second
// reaches 0 and kills. SIGKILL cannot be caught, so no destructor or rollback runs after the
// write. In count mode each write named "commit" adds a dump of the diary as it stood then.
void childWriteHook(const char* what)
{
    ++g_writes;
    if (g_writesLeft > 0 && --g_writesLeft == 0)
        std::raise(SIGKILL);
    if (g_writesLeft < 0 && qstrcmp(what, "commit") == 0 && g_childDiary)
        g_commitStates << DumpDiary(g_childDiary->DB.connection());
}

// Returns 3 for an unknown change. Without the kill variable g_writesLeft is -1 (count mode), and
// a value toInt cannot read gives 0, which neither kills nor records. The clock is fixed at the
// moment the parent uses, so dates the change writes match between the reference run and every
// killed run. The hook is installed after openMain and removed before closeMain, so writes made
// while opening or closing are neither counted nor killed at. The output is a "writes N" line,
// then each commit state after a marker line.
int RunChild(const QString& changeName, const QString& folder)
{
    const Change* change = FindChange(changeName);
    if (!change)
        return 3;
    const QByteArray kill = qgetenv(kKillVariable);
    g_writesLeft = kill.isEmpty() ? -1 : kill.toInt();
    FixedClock clock(2026, 12, 13, 10, 0);
    RecordingPrompterScope prompts;
    TDM dm;
    dm.openMain(folder);
    g_childDiary = &dm;
    Database::setWriteHook(&childWriteHook);
    change->make(dm, folder);
    Database::setWriteHook(nullptr);
    g_childDiary = nullptr;
    dm.closeMain();
    QTextStream out(stdout);
    out << "writes " << g_writes << '\n';
    for (const QString& state : g_commitStates)
        out << kCommitMarker << '\n' << state << '\n';
    return 0;
}

// Copies only the plain files at the top level; the target is removed first because QFile::copy
// does not overwrite an existing file. Each run works on its own copy, so a killed run never
// leaves anything for the next one.
void CopyFolder(const QString& from, const QString& to)
{
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files)) {
        QFile::remove(QDir(to).filePath(name));
        QFile::copy(source.filePath(name), QDir(to).filePath(name));
    }
}

// ---- the real program, killed while it starts ----

// Facts about a diary, each an SQL expression that is true or false.
bool Fact(QSqlDatabase db, const QString& expression)
{
    // False when the expression is false and also when the query fails or returns no row, for
    // example on a table that does not exist yet.
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT ") + expression) && q.next() && q.value(0).toBool();
}

bool HasColumn(QSqlDatabase db, const QString& table, const QString& column)
{
    // A missing table gives an empty record, so the column counts as absent.
    return db.record(table).contains(column);
}

// The text the due run is stored under; the single-fact group in the test data finds the series by
// it.
const QString kSeries = QStringLiteral("Futtatás: /bin/true");

// A weekly program run whose alert came yesterday: the start completes it
// and inserts its next occurrence.
void AddDueWeeklyRun(Database& db)
{
    // ism_hn%1 picks the flag column for yesterday's weekday, so the series repeats on the day it
    // was due. Times are fractions of a day: ido_tol is 0.375, and alert_next lies 15/1440 of a
    // day, 15 minutes, before it, matching alert_elotte 15.
    const DateTimeValue yesterday = Today() - 1;
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO todo (leiras, tip, datum_tol, ido_tol, datum_ig, ido_ig, "
                             "ism_tip, ism_hn%1, "
                             "alert_tip, alert_elotte, alert_next, run) VALUES (?, 0, ?, ?, ?, ?, "
                             "3, 1, 1, 15, ?, ?)")
                  .arg(dtv::dayOfWeek(yesterday)));
    // Bound in placeholder order: leiras, datum_tol, ido_tol, datum_ig, ido_ig, alert_next, run.
    for (const QVariant& v :
         {QVariant(kSeries), QVariant(yesterday), QVariant(0.375), QVariant(yesterday),
          QVariant(0.375), QVariant(yesterday + 0.375 - 15.0 / 1440), QVariant("/bin/true")})
        q.addBindValue(v);
    q.exec();
}

} // namespace

// Two kinds of checks: changes made by this binary run as a child, and the real program's own
// start.
class TestCrashSafety : public QObject
{
    Q_OBJECT

private:
    // writes stays -1 unless the child ended normally with exit code 0; commitStates holds what it
    // printed after each marker.
    struct ChildRun
    {
        bool killed = false;
        int writes = -1;
        QStringList commitStates;
    };

    // Starts this binary again in child mode; the kill variable is set only for killAt > 0, so 0
    // gives a counting run. A child still running after 60 s is killed and returned as not killed
    // with writes -1, which every caller's check rejects. CrashExit means it died by a signal.
    // Output "writes 4\n--- after commit ---\nA\n--- after commit ---\nB\n" splits into "writes
    // 4\n", "A\n" and "B\n": the second word of the first gives 4, and each state loses its
    // trailing newline.
    static ChildRun runChild(const QString& change, const QString& folder, int killAt)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (killAt > 0)
            env.insert(QLatin1StringView(kKillVariable), QString::number(killAt));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), change, folder});
        ChildRun run;
        if (!child.waitForFinished(60000)) {
            child.kill();
            child.waitForFinished();
            return run;
        }
        run.killed = child.exitStatus() == QProcess::CrashExit;
        if (run.killed || child.exitCode() != 0)
            return run;
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        QStringList parts = out.split(QLatin1StringView(kCommitMarker) + u'\n');
        run.writes = parts.takeFirst().section(u' ', 1).trimmed().toInt();
        for (const QString& part : parts)
            run.commitStates << part.chopped(1); // the newline after each state
        return run;
    }

    // writes counts each "zirpa-write " text the program printed on standard error.
    struct ProgramRun
    {
        bool killed = false;
        int writes = 0;
    };

    // Runs the killable build on the folder under test, without a display through Qt's offscreen
    // platform, with both XDG variables pointed at the private runtime folder. A run still going
    // after 30 s is killed and reported as not killed, which the callers reject.
    static ProgramRun runProgram(const QString& folder, const QString& runtime, int killAt)
    {
        QProcess zirpa;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZIRPA_HOME", folder);
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("XDG_CONFIG_HOME", runtime);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ZIRPA_END_AFTER_MS", "2500");
        if (killAt > 0)
            env.insert(QLatin1StringView(kKillVariable), QString::number(killAt));
        zirpa.setProcessEnvironment(env);
        zirpa.start(QStringLiteral(ZIRPA_KILLABLE_EXECUTABLE), {QStringLiteral("-min")});
        ProgramRun run;
        if (!zirpa.waitForFinished(30000)) {
            zirpa.kill();
            zirpa.waitForFinished();
            return run;
        }
        run.killed = zirpa.exitStatus() == QProcess::CrashExit;
        run.writes = int(zirpa.readAllStandardError().count("zirpa-write "));
        return run;
    }

private slots:
    // A group of one fact must be true at every stop; a larger group must only agree with itself.
    void realProgramKilledWhileStarting_data()
    {
        QTest::addColumn<QString>("fixture"); // empty: a new diary
        // Each group of facts is all true or all false whenever the program stops.
        QTest::addColumn<QVector<QStringList>>("together");
        // Exactly one open row with the series text, both before the start has handled the due run
        // and after it has completed it and added the next occurrence.
        const QStringList series = {
            QStringLiteral(
                "(SELECT count(*) FROM todo WHERE leiras = '%1' AND elintezve IS NULL) = 1")
                .arg(kSeries)};
        QTest::newRow("first start")
            << QString()
            << QVector<QStringList>{series,
                                    {"(SELECT v_logical FROM setup WHERE nev = 'reg_dl') = 1",
                                     "(SELECT count(*) FROM kategoria) = 6",
                                     "(SELECT count(*) FROM todo) >= 9"}};
        QTest::newRow("upgrade from 1.10")
            << QStringLiteral(ZIRPA_TEST_DATA_DIR "/db_v110.sql")
            << QVector<QStringList>{
                   series,
                   {"'column:uid'", "(SELECT count(*) FROM sqlite_master WHERE name = 'idxUid')",
                    "(SELECT count(*) FROM setup WHERE nev = 'statusbar')"},
                   {"'column:duration'", "'column:ablakid'",
                    "(SELECT count(*) FROM setup WHERE nev = 'applog')"},
                   {"(SELECT count(*) FROM setup WHERE nev IN ('munkaido_start', 'munkaido_end', "
                    "'nezet_inditas', 'mutat_barmikor', 'mutat_alert_heti')) = 5",
                    "(SELECT count(*) FROM setup WHERE nev = 'munkaido_start')"},
                   {"(SELECT count(*) FROM setup WHERE nev = 'lang')",
                    "(SELECT count(*) FROM sqlite_master WHERE name = 'idxAlertPending')"}};
    }

    // The real program starts on a diary that needs work (the first-start data,
    // or an upgrade) and has a due recurring program run, and is killed right
    // after each write it makes. Whatever it had done must be whole.
    void realProgramKilledWhileStarting()
    {
        QFETCH(QString, fixture);
        QFETCH(QVector<QStringList>, together);
        TempProgramFolder original;
        // An empty fixture keeps the diary the folder comes with; otherwise it is replaced by one
        // built from the script.
        if (!fixture.isEmpty()) {
            QFile::remove(original.file("zirpa.abs"));
            CreateDatabaseFromScript(original.file("zirpa.abs"), fixture);
        }
        {
            // In its own scope, so this connection is closed before the program opens the file.
            Database db(QStringLiteral("fixture"));
            db.setFileName(original.file("zirpa.abs"));
            db.open(Database::Access::Shared);
            AddDueWeeklyRun(db);
        }
        // Made owner-only; the same runtime folder serves the reference run and every killed run.
        QTemporaryDir runtime;
        QVERIFY(QFile::setPermissions(runtime.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        TempProgramFolder whole;
        CopyFolder(original.path(), whole.path());
        // The unkilled run gives the write count; more than 3 writes shows the start had real work
        // to do on this diary.
        const ProgramRun reference = runProgram(whole.path(), runtime.path(), 0);
        QVERIFY(!reference.killed);
        QVERIFY(reference.writes > 3);

        // Every n starts from a fresh copy of the original, never from a diary an earlier kill
        // left behind.
        for (int n = 1; n <= reference.writes; ++n) {
            TempProgramFolder cut;
            CopyFolder(original.path(), cut.path());
            const ProgramRun run = runProgram(cut.path(), runtime.path(), n);
            const QString where =
                QStringLiteral("killed after write %1 of %2").arg(n).arg(reference.writes);
            QVERIFY2(run.killed, qPrintable(where));
            Database db(QStringLiteral("after-kill"));
            db.setFileName(cut.file("zirpa.abs"));
            db.open(Database::Access::Exclusive);
            QSqlQuery check(db.connection());
            QVERIFY(check.exec("PRAGMA integrity_check") && check.next());
            QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
            check.finish();
            for (const QStringList& group : together) {
                QList<bool> values;
                for (const QString& fact : group) {
                    values << (fact.startsWith("'column:")
                                   ? HasColumn(db.connection(), "todo", fact.mid(8).chopped(1))
                                   : Fact(db.connection(), fact));
                }
                // whole holds when every value equals the first, so true, false, true fails; a
                // group of one is always whole and must also be true.
                const bool whole = values.count(values.first()) == values.size();
                QVERIFY2(whole && (group.size() > 1 || values.first()),
                         qPrintable(where + QStringLiteral(": ") + group.join(" / ")));
            }
        }
    }

    // One data row per change, named after it.
    void killedAfterEachWrite_data()
    {
        QTest::addColumn<QString>("change");
        for (const Change& c : Changes())
            QTest::newRow(c.name) << QString::fromLatin1(c.name);
    }

    // For every write of the change: kill the child right after it, then the
    // diary must be intact and hold the state before or after the whole change
    // (or after a whole version step), and the next start must finish the job.
    void killedAfterEachWrite()
    {
        QFETCH(QString, change);
        const Change* c = FindChange(change);
        QVERIFY(c);
        // Fixed at the same moment the child uses, so prepare here and the change in the child see
        // the same day.
        FixedClock clock(2026, 12, 13, 10, 0);

        TempProgramFolder original;
        c->prepare(original);
        const DiaryState before = ReadDiaryState(original.path());

        TempProgramFolder whole;
        CopyFolder(original.path(), whole.path());
        // The counting run also records each commit's state; the change must alter the diary, or
        // every kill would pass without testing anything.
        const ChildRun reference = runChild(change, whole.path(), 0);
        QVERIFY(reference.writes > 0);
        const DiaryState after = ReadDiaryState(whole.path());
        QVERIFY(after.dump != before.dump);

        // A kill may leave the diary as before or as after the whole change; for version steps
        // each committed step's state is accepted too.
        QStringList accepted = {before.dump, after.dump};
        if (c->commitsAreSteps)
            accepted += reference.commitStates;

        for (int n = 1; n <= reference.writes; ++n) {
            TempProgramFolder cut;
            CopyFolder(original.path(), cut.path());
            const ChildRun run = runChild(change, cut.path(), n);
            QVERIFY2(run.killed,
                     qPrintable(QStringLiteral("write %1 of %2").arg(n).arg(reference.writes)));
            // The file is opened afresh, as the next start would open it, so SQLite's recovery of
            // an interrupted write happens before the checks.
            const DiaryState state = ReadDiaryState(cut.path());
            QCOMPARE(state.integrity, QStringLiteral("ok"));
            if (!accepted.contains(state.dump)) {
                QFAIL(qPrintable(QStringLiteral("killed after write %1 of %2: the diary holds part "
                                                "of the change")
                                     .arg(n)
                                     .arg(reference.writes)));
            }
            // Only changes with a next start are checked for finishing the job; for the others,
            // before or after is enough.
            if (c->nextStart) {
                {
                    // The scope closes the TDM before the diary is read again.
                    RecordingPrompterScope prompts;
                    TDM dm;
                    dm.openMain(cut.path());
                    c->nextStart(dm, cut.path());
                }
                // Wherever the kill fell, the next start must reach exactly the reference run's
                // final state.
                QCOMPARE(ReadDiaryState(cut.path()).dump, after.dump);
            }
        }
    }
};

// Exactly four arguments with --child first make this binary the child that runs one change;
// anything else runs the tests, so QTest never sees the child's arguments.
int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0) {
        QCoreApplication app(argc, argv);
        return RunChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    TestCrashSafety test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashsafety.moc"
