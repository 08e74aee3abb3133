#include "app/HandOffChannel.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The real program, started on its own diary: the end of the desktop session
// (SIGTERM) ends it promptly with the diary flushed, even while the alert
// window waits for an answer.
class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void terminationEndsEvenDuringAnAlert()
    {
        TempProgramFolder folder;
        {
            auto db = QSqlDatabase::addDatabase("QSQLITE", "prepare");
            db.setDatabaseName(folder.file("zirpa.abs"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            // Due long ago: the alert window opens at the first tick.
            QVERIFY(q.exec("INSERT INTO todo (leiras, tip, alert_tip, alert_next) VALUES "
                           "('Esedékes', 5, 1, 40000)"));
            db.close();
        }
        QSqlDatabase::removeDatabase("prepare");
        QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QProcess zirpa;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZIRPA_HOME", folder.path());
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        zirpa.setProcessEnvironment(env);
        zirpa.start(QStringLiteral(ZIRPA_EXECUTABLE), {"-min"});
        QVERIFY(zirpa.waitForStarted());
        // Running once its hand-off channel answers; then give the first ticks time.
        HandOffChannel probe(runtime.path() + "/zirpa-handoff");
        QTRY_VERIFY_WITH_TIMEOUT(probe.sendToRunningCopy("-min", 500), 15000);
        QTest::qWait(2500);
        QCOMPARE(zirpa.state(), QProcess::Running);

        ::kill(pid_t(zirpa.processId()), SIGTERM);
        QVERIFY(zirpa.waitForFinished(10000));
        QCOMPARE(zirpa.exitStatus(), QProcess::NormalExit);
        QCOMPARE(zirpa.exitCode(), 0);
        QVERIFY(!QFile::exists(folder.file("zirpa.abs-wal")) ||
                QFile(folder.file("zirpa.abs-wal")).size() == 0);

        // First start data was written and kept; the alert was not answered.
        auto db = QSqlDatabase::addDatabase("QSQLITE", "check");
        db.setDatabaseName(folder.file("zirpa.abs"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(
            "SELECT count(*), (SELECT alert_next FROM todo WHERE leiras = 'Esedékes') FROM todo"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 9);
        QCOMPARE(q.value(1).toDouble(), 40000.0);
        db.close();
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
