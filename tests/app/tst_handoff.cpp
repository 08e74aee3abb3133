#include "app/HandOffChannel.h"
#include "app/ProgramStart.h"
#include "support/RecordingPrompter.h"
#include "support/TempProgramFolder.h"

#include <QDataStream>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString privateRuntimeFolder(const QTemporaryDir& dir)
{
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir.path();
}

} // namespace

class TestHandOff : public QObject
{
    Q_OBJECT

private slots:
    void laterStartHandsItsCommandLineToTheRunningCopy_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("received");
        QTest::newRow("no arguments") << QStringList{} << "";
        QTest::newRow("empty argument skipped") << QStringList{"a", "", "b"} << "a b";
        QTest::newRow("URI with accents")
            << QStringList{"zirpa:todo?leiras=Születésnap"} << "zirpa:todo?leiras=Születésnap";
        QTest::newRow("switch") << QStringList{"-min"} << "-min";
    }

    void laterStartHandsItsCommandLineToTheRunningCopy()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, received);
        TempProgramFolder folder;
        QTemporaryDir runtime;
        const QString runtimePath = privateRuntimeFolder(runtime);
        const QByteArray diaryBefore = FileBytes(folder.file("zirpa.abs"));

        HandOffChannel first(runtimePath + "/zirpa-handoff");
        QVERIFY(first.listen());
        QSignalSpy handOffs(&first, &HandOffChannel::handOffReceived);

        // The later start blocks until it is acknowledged, so it runs in its own
        // process while this event loop serves the running copy's side.
        QProcess later;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZIRPA_HOME", folder.path());
        env.insert("XDG_RUNTIME_DIR", runtimePath);
        later.setProcessEnvironment(env);
        later.start(QStringLiteral(ZIRPA_EXECUTABLE), arguments);
        QVERIFY(handOffs.wait(15000));
        QVERIFY(later.waitForFinished(15000));
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        QCOMPARE(handOffs.count(), 1);
        QCOMPARE(handOffs.at(0).at(0).toString(), received);
        // The later copy never opened the diary.
        QCOMPARE(FileBytes(folder.file("zirpa.abs")), diaryBefore);
    }

    void channelTextIsMarkedAndBounded()
    {
        QTemporaryDir runtime;
        const QString path = privateRuntimeFolder(runtime) + "/zirpa-handoff";
        HandOffChannel first(path);
        QVERIFY(first.listen());
        QSignalSpy handOffs(&first, &HandOffChannel::handOffReceived);

        // Frames without the marker, or too long, are dropped.
        auto sendRaw = [&](const QByteArray& text) {
            QLocalSocket s;
            s.connectToServer(path);
            QVERIFY(s.waitForConnected(2000));
            QByteArray frame;
            QDataStream(&frame, QIODevice::WriteOnly) << qint32(text.size());
            s.write(frame + text);
            QVERIFY(s.waitForBytesWritten(2000));
            QTest::qWait(100); // the running copy's side reads on this event loop
        };
        sendRaw("not a hand-off");
        QByteArray huge(HandOffChannel::kMaxTextBytes + 1, 'x');
        huge.prepend(kHandOffMarker);
        sendRaw(huge);
        QTest::qWait(200);
        QCOMPARE(handOffs.count(), 0);

        sendRaw(QByteArray(kHandOffMarker) + "ok");
        QTRY_COMPARE(handOffs.count(), 1);
        QCOMPARE(handOffs.at(0).at(0).toString(), QStringLiteral("ok"));
    }

    void staleSocketIsTakenOverButALiveOneIsNot()
    {
        QTemporaryDir runtime;
        const QString path = privateRuntimeFolder(runtime) + "/zirpa-handoff";
        // A socket file whose owner died: bound, never listened to, never removed.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        QVERIFY(QFile::exists(path));

        HandOffChannel first(path);
        QVERIFY(!first.sendToRunningCopy("x", 500));
        QVERIFY(first.listen());
        HandOffChannel rival(path);
        QVERIFY(!rival.listen());
    }

    // The channel speaks only to processes of its own user.
    void otherUsersAreRefused()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to act as another user");
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            QSKIP("no user nobody");
        QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ExeOther |
                                                  QFile::ExeGroup);
        const QString path = runtime.path() + "/zirpa-handoff";
        HandOffChannel first(path);
        QVERIFY(first.listen());
        // Open the file itself wide, so only the peer check stands in the way.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0777), 0);
        QSignalSpy handOffs(&first, &HandOffChannel::handOffReceived);

        const pid_t child = ::fork();
        if (child == 0) {
            if (::setuid(nobody->pw_uid) != 0)
                ::_exit(2);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            qstrncpy(address.sun_path, QFile::encodeName(path).constData(),
                     sizeof address.sun_path);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
                ::_exit(3);
            const QByteArray text = QByteArray(kHandOffMarker) + "zirpa:evil";
            const quint32 size = qToBigEndian(quint32(text.size()));
            [[maybe_unused]] auto a = ::write(fd, &size, 4);
            [[maybe_unused]] auto b = ::write(fd, text.constData(), size_t(text.size()));
            char ack = 0;
            const bool acknowledged = ::read(fd, &ack, 1) == 1;
            ::_exit(acknowledged ? 4 : 0);
        }
        int status = 0;
        bool ended = false;
        // Serve the event loop while the child talks to the channel.
        QTRY_VERIFY_WITH_TIMEOUT(ended || (ended = ::waitpid(child, &status, WNOHANG) == child),
                                 10000);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0); // connected, but never acknowledged
        QTest::qWait(100);
        QCOMPARE(handOffs.count(), 0);
    }

    void missingDiaryShowsTheFixedText()
    {
        QTemporaryDir folder;
        RecordingPrompterScope prompts;
        QVERIFY(!CheckDiaryFile(folder.path() + "/"));
        QCOMPARE(prompts.prompter.messages.size(), 1);
        QCOMPARE(prompts.prompter.messages[0].kind, Prompter::MessageKind::Error);
        QCOMPARE(prompts.prompter.messages[0].title, QStringLiteral("Hiba!"));
        QCOMPARE(prompts.prompter.messages[0].text,
                 QStringLiteral("Database file (zirpa.abs) is missing or cannot be accessed!\n"
                                "Az adatbázisfájl (zirpa.abs) hiányzik, vagy nem elérhető!"));
        TempProgramFolder diary;
        QVERIFY(CheckDiaryFile(diary.path()));
        QCOMPARE(prompts.prompter.messages.size(), 1);
    }
};

QTEST_MAIN(TestHandOff)
#include "tst_handoff.moc"
