/*
 * Tests the helpers that read the command line, find the program and start folders, count running
 * processes by name and write an autostart entry. Environment variables such as HOME,
 * XDG_CONFIG_HOME and ZIRPA_HOME steer the helpers toward temporary folders, and
 * RunningProcessCount is handed a made-up /proc tree. ScopedEnvironment restores HOME and
 * XDG_CONFIG_HOME after each browse-folder row so the next row starts from the real values.
 */
#include "common/ProgramPaths.h"
#include "common/ZirpaError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sets an environment variable for its lifetime; the old value comes back at the end.
class ScopedEnvironment
{
public:
    // m_had is kept because an empty value and an unset variable differ, so the destructor unsets
    // a variable that had none before; m_name is only a pointer, so the name must outlive the
    // object, as a string literal does.
    ScopedEnvironment(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    // A copy would restore the old value a second time.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

class TestProgramPaths : public QObject
{
    Q_OBJECT

private slots:
    void commandLineText_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("text");
        // The first entry, the program path, never enters the text; the rest are joined with
        // single blanks, empty ones skipped, and only the first ten are kept.
        QTest::newRow("no arguments") << QStringList{"zirpa"} << "";
        QTest::newRow("empty argument skipped") << QStringList{"zirpa", "a", "", "b"} << "a b";
        QTest::newRow("blanks inside one argument kept")
            << QStringList{"zirpa", "zirpa:todo?leiras=a b"} << "zirpa:todo?leiras=a b";
        QTest::newRow("eleventh dropped")
            << QStringList{"zirpa", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}
            << "1 2 3 4 5 6 7 8 9 10";
    }

    void commandLineText()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, text);
        QCOMPARE(CommandLineText(arguments), text);
    }

    void switchesAreExactAndAmongTheFirstTen()
    {
        const QStringList args{"zirpa", "x", "-min"};
        QVERIFY(HasSwitch(args, QStringLiteral("-min")));
        // Switches match with case, so -MIN neither matches -min nor is matched by it.
        QVERIFY(!HasSwitch(args, QStringLiteral("-MIN")));
        QVERIFY(!HasSwitch({"zirpa", "-MIN"}, QStringLiteral("-min")));
        QVERIFY(
            !HasSwitch({"-min"}, QStringLiteral("-min"))); // the program's own path is no argument
        QStringList eleven{"zirpa"};
        for (int i = 0; i < 10; ++i)
            eleven << "x";
        eleven << "-min";
        // Here -min is the eleventh argument after the program path, beyond the ten that are
        // searched.
        QVERIFY(!HasSwitch(eleven, QStringLiteral("-min")));
    }

    void programFolderComesFromZirpaHome()
    {
        QTemporaryDir dir;
        qputenv("ZIRPA_HOME", dir.path().toUtf8());
        // ProgramFolder ends with a slash; an empty ZIRPA_HOME counts as unset and gives the
        // application's own folder.
        QCOMPARE(ProgramFolder(), dir.path() + u'/');
        qputenv("ZIRPA_HOME", "");
        QCOMPARE(ProgramFolder(), QCoreApplication::applicationDirPath() + u'/');
    }

    void runningProcessCountMatchesExactName()
    {
        // A /proc look-alike: processes 1 to 4 with their executables.
        QTemporaryDir proc;
        // The link targets do not exist, yet processes 1, 2 and 5 are counted, so only the text of
        // each link is compared.
        auto addProcess = [&](const QString& pid, const QString& exe) {
            QVERIFY(QDir(proc.path()).mkdir(pid));
            QVERIFY(QFile::link(exe, proc.filePath(pid + "/exe")));
        };
        addProcess("1", "/usr/bin/zirpa");
        addProcess("2", "/home/anna/zirpa");
        addProcess("3", "/usr/bin/ZIRPA");
        addProcess("4", "/usr/bin/zirpa-old");
        addProcess("5", "/usr/bin/zirpa (deleted)");
        QVERIFY(QDir(proc.path()).mkdir("self-status")); // not a process
        // Processes 1 and 2 match by file name whatever the folder, 5 matches with its "
        // (deleted)" ending set aside, 3 differs in case and 4 only starts with the name; the
        // non-numeric folder is skipped, which leaves 3.
        QCOMPARE(RunningProcessCount(QStringLiteral("zirpa"), proc.path()), 3);
        QCOMPARE(RunningProcessCount(QStringLiteral("zirpa.exe"), proc.path()), 0);
    }

    void runningProcessCountSeesThisProcess()
    {
        const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        // With the real /proc the test program itself must be counted, and its name in capitals
        // must find nothing.
        QVERIFY(RunningProcessCount(self) >= 1);
        QCOMPARE(RunningProcessCount(self.toUpper()), 0);
    }

    // The program-run page's Browse button: a missing start folder would make
    // the file dialog open its parent and type the missing name into the box.
    void browseFolderExists_data()
    {
        QTest::addColumn<QByteArray>("desktopEntry"); // user-dirs.dirs line, empty for none
        QTest::addColumn<QStringList>("folders");     // made in the home folder
        QTest::addColumn<bool>("homeExists");
        QTest::addColumn<QString>("expected"); // in the home folder; null for no folder
        // A user-dirs.dirs entry names the desktop through $HOME; when that folder is missing the
        // home folder itself is expected even though a Desktop folder exists, and without an entry
        // Desktop is used when present.
        const QByteArray asztal = "XDG_DESKTOP_DIR=\"$HOME/Asztal\"\n";
        QTest::newRow("own desktop exists")
            << asztal << QStringList{"Asztal", "Desktop"} << true << QString("Asztal");
        QTest::newRow("own desktop missing")
            << asztal << QStringList{"Desktop"} << true << QString(".");
        QTest::newRow("usual desktop exists")
            << QByteArray() << QStringList{"Desktop"} << true << QString("Desktop");
        QTest::newRow("usual desktop missing")
            << QByteArray() << QStringList{"Dokumentumok"} << true << QString(".");
        QTest::newRow("no home either") << asztal << QStringList{} << false << QString();
    }

    void browseFolderExists()
    {
        QFETCH(QByteArray, desktopEntry);
        QFETCH(QStringList, folders);
        QFETCH(bool, homeExists);
        QFETCH(QString, expected);
        QTemporaryDir root;
        // In the last row the home path is never created, and the expected null string means no
        // folder is offered at all.
        const QString home = root.filePath(homeExists ? "anna" : "gone");
        const QString config = root.filePath("config");
        QVERIFY(QDir().mkpath(config));
        if (homeExists)
            QVERIFY(QDir().mkpath(home));
        for (const QString& folder : folders)
            QVERIFY(QDir(home).mkpath(folder));
        if (!desktopEntry.isEmpty()) {
            QFile dirs(config + "/user-dirs.dirs");
            QVERIFY(dirs.open(QIODevice::WriteOnly));
            dirs.write(desktopEntry);
        }
        ScopedEnvironment homeVariable("HOME", home.toUtf8());
        ScopedEnvironment configVariable("XDG_CONFIG_HOME", config.toUtf8());

        const QString folder = ExistingBrowseFolder();
        if (expected.isNull()) {
            QCOMPARE(folder, QString());
        } else {
            // cleanPath makes a trailing slash or a "." component compare equal.
            QCOMPARE(QDir::cleanPath(folder), QDir::cleanPath(home + u'/' + expected));
            QVERIFY(QFileInfo(folder).isDir());
        }
    }

    void autostartEntry()
    {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // StartupFolder creates the autostart folder under XDG_CONFIG_HOME when it is missing,
        // which the exists check confirms.
        const QString folder = StartupFolder();
        QCOMPARE(folder, config.path() + "/autostart");
        QVERIFY(QDir(folder).exists());

        CreateShortcut("/opt/my apps/zirpa", "-min", folder, "zirpa.desktop");
        QFile entry(folder + "/zirpa.desktop");
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entry.readAll());
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        // The program path is quoted in Exec because it holds a blank, the argument follows
        // unquoted, and Path gives the program's folder unquoted.
        QVERIFY(text.contains("\nExec=\"/opt/my apps/zirpa\" -min\n"));
        QVERIFY(text.contains("\nPath=/opt/my apps\n"));
    }

    void startupFolderFailureCarriesItsText()
    {
        QTemporaryDir config;
        const QString blocked = config.filePath("file");
        QFile f(blocked);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // A plain file where the configuration folder should be makes the autostart folder
        // impossible to create, so StartupFolder must throw a ZirpaError with the Hungarian
        // message instead of returning.
        qputenv("XDG_CONFIG_HOME", blocked.toUtf8()); // a file where the folder should be
        try {
            (void)StartupFolder();
            QFAIL("no error raised");
        } catch (const ZirpaError& error) {
            QCOMPARE(error.message(), QStringLiteral("Nem található indítópult mappa!"));
        }
    }
};

QTEST_GUILESS_MAIN(TestProgramPaths)
#include "tst_programpaths.moc"
