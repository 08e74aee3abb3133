/*
 * Tests the hand-off between starts of the program: a later start connects to a local socket in
 * the user's runtime folder and sends its command line as one frame, a 32-bit length followed by
 * the marked text, and the running copy answers with one byte and emits handOffReceived with the
 * text. Some tests drive HandOffChannel directly on this thread's event loop, some start the
 * program binary with ZIRPA_HOME and XDG_RUNTIME_DIR pointed at temporary folders, and some speak
 * raw sockets from forked children. Tests that act as another user need root and the user nobody
 * and are skipped otherwise. The rules checked are the marker and the kMaxTextBytes bound,
 * in-order delivery of held hand-offs, takeover of a socket only from a dead copy, silence towards
 * other users, and a runtime folder that is private to the user.
 */
#include "app/HandOffChannel.h"
#include "app/ProgramStart.h"
#include "common/ZirpaError.h"
#include "support/RecordingPrompter.h"
#include "support/TempProgramFolder.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <memory>
#include <optional>
#include <vector>

#include <poll.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString privateRuntimeFolder(const QTemporaryDir& dir)
{
    // Owner-only permissions, 0700, as the channel requires of a runtime folder; whether
    // setPermissions succeeded is not checked here.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir.path();
}

sockaddr_un unixAddress(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // qstrncpy always ends the copy with a zero byte, so a path longer than sun_path less one byte
    // is cut short.
    qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
    return address;
}

// A socket listening at `address` with room for `backlog` waiting connections; -1 on failure.
int listenRaw(const sockaddr_un& address, int backlog)
{
    // Binding creates the socket file at the path, and the file stays after the descriptor is
    // closed until it is removed.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, backlog) != 0)
        return -1;
    return fd;
}

struct stat statusOf(const QString& path)
{
    // lstat describes a symlink itself rather than its target; st_ino 0 marks a path that could
    // not be examined, and tests compare inodes to see whether the socket file was replaced.
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        status.st_ino = 0;
    return status;
}

bool isPrivateFolder(const QString& path)
{
    // A directory owned by the effective user with permission bits exactly 0700: 0750 and 0777
    // fail, and so does a symlink, since lstat does not follow it.
    const struct stat status = statusOf(path);
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & 0777) == 0700;
}

// The user that tests acting as someone else become; null unless running as root.
const passwd* otherUser()
{
    // Looked up only as root, because only root can switch to or chown to that user; getpwnam
    // gives null when the user does not exist.
    return ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
}

// Sets environment variables for its lifetime.
class ScopedEnvironment
{
public:
    // Each set or unset first records the current value, even for a name this object already
    // changed.
    void set(const char* name, const QByteArray& value)
    {
        remember(name);
        qputenv(name, value);
    }
    void unset(const char* name)
    {
        remember(name);
        qunsetenv(name);
    }
    // Undone in reverse order, so a name changed twice ends with the value it had before the first
    // change: for A set to x and then y, the list holds (A, original) and (A, x), and restoring x
    // and then the original leaves the original.
    ~ScopedEnvironment()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
            it->second ? void(qputenv(it->first, *it->second)) : void(qunsetenv(it->first));
    }

private:
    // A variable that was not set is saved as nullopt, so the destructor unsets it rather than
    // setting it empty; only the name pointer is kept, so it must outlive the object, as the
    // string literals passed here do.
    void remember(const char* name)
    {
        m_saved.emplace_back(name, qEnvironmentVariableIsSet(name)
                                       ? std::optional<QByteArray>(qgetenv(name))
                                       : std::nullopt);
    }
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

// A hand-off frame as a later start writes it: the length, then the bytes.
QByteArray frameOf(const QByteArray& text)
{
    // QDataStream writes the length big-endian by default: "ok" becomes 00 00 00 02 followed by o
    // and k. The length counts the text only, with the marker included when the caller adds one.
    QByteArray frame;
    QDataStream(&frame, QIODevice::WriteOnly) << qint32(text.size());
    return frame + text;
}

// The runtime folder's error names the folder in both languages.
void verifyUnsafeFolderMessage(const ZirpaError& error, const QString& folder)
{
    // Exactly two lines, each of which names the folder.
    const QStringList lines = error.message().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    for (const QString& line : lines)
        QVERIFY2(line.contains(folder), qPrintable(line));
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
        // received is the arguments joined by single spaces with empty ones left out, so a, "" and
        // b arrive as "a b", and no arguments arrive as an empty text.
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

        // The test plays the running copy at the socket path the program builds inside
        // XDG_RUNTIME_DIR.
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
        // Waiting on the spy runs this event loop, which is what serves the later start's
        // connection.
        QVERIFY(handOffs.wait(15000));
        // The spy's event loop may already have seen the later start end.
        if (later.state() != QProcess::NotRunning)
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

        // The running copy's side is served on this event loop: a frame has been
        // dealt with once it has closed the connection, and what it delivers is
        // posted by then.
        auto sendRaw = [&](const QByteArray& text) {
            QLocalSocket s;
            s.connectToServer(path);
            QVERIFY(s.waitForConnected(2000));
            s.write(frameOf(text));
            QVERIFY(s.waitForBytesWritten(2000));
            QTRY_COMPARE(s.state(), QLocalSocket::UnconnectedState);
            // Delivers the signals posted while the frame was handled, so the spy's count is
            // current before the checks.
            QCoreApplication::sendPostedEvents();
        };
        // Frames without the marker, or too long, are dropped.
        sendRaw("not a hand-off");
        // kMaxTextBytes + 1 bytes even before the marker is added, so the frame is over the bound
        // whatever the marker's length.
        QByteArray huge(HandOffChannel::kMaxTextBytes + 1, 'x');
        huge.prepend(kHandOffMarker);
        sendRaw(huge);
        QCOMPARE(handOffs.count(), 0);

        // The marker is stripped on delivery: handOffReceived carries just "ok".
        sendRaw(QByteArray(kHandOffMarker) + "ok");
        QCOMPARE(handOffs.count(), 1);
        QCOMPARE(handOffs.at(0).at(0).toString(), QStringLiteral("ok"));

        // While the program starts, hand-offs wait, in order, and none is lost.
        first.holdHandOffs();
        sendRaw(QByteArray(kHandOffMarker) + "early");
        sendRaw(QByteArray(kHandOffMarker) + "later");
        QCOMPARE(handOffs.count(), 1);
        // Release delivers the held frames after the earlier "ok" in arrival order, so the count
        // reaches 3 with "early" at index 1.
        first.releaseHeldHandOffs();
        QTRY_COMPARE(handOffs.count(), 3);
        QCOMPARE(handOffs.at(1).at(0).toString(), QStringLiteral("early"));
        QCOMPARE(handOffs.at(2).at(0).toString(), QStringLiteral("later"));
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
        // Nothing listens on the file, so the connection is refused and the send fails within its
        // 500 ms.
        QVERIFY(!first.sendToRunningCopy("x", 500));
        // listen takes over the abandoned path; the rival then finds a live listener there and
        // gives up.
        QVERIFY(first.listen());
        HandOffChannel rival(path);
        QVERIFY(!rival.listen());
    }

    // The channel speaks only to processes of its own user: a hand-off of its
    // own user is acknowledged and delivered, another user's is neither.
    void channelServesItsOwnUserOnly_data()
    {
        QTest::addColumn<bool>("asOtherUser");
        QTest::newRow("same user") << false;
        QTest::newRow("another user") << true;
    }

    void channelServesItsOwnUserOnly()
    {
        QFETCH(bool, asOtherUser);
        // Stays null in the same-user row, so the child keeps this process's user.
        const passwd* other = asOtherUser ? otherUser() : nullptr;
        if (asOtherUser && !other)
            QSKIP("needs root and the user nobody to act as another user");
        QTemporaryDir runtime;
        // Others get only search permission on the folder, enough to reach the socket by its path
        // but not to list the folder.
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ExeOther |
                                                  QFile::ExeGroup);
        const QString path = runtime.path() + "/zirpa-handoff";
        HandOffChannel first(path);
        QVERIFY(first.listen());
        // Open the file itself wide, so only the peer check stands in the way.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0777), 0);
        QSignalSpy handOffs(&first, &HandOffChannel::handOffReceived);

        // Exit code: 0 connected but not acknowledged, 1 acknowledged, else broken.
        const pid_t child = ::fork();
        // _exit ends the child without running exit handlers or destructors it inherited from this
        // process.
        if (child == 0) {
            if (other && ::setuid(other->pw_uid) != 0)
                ::_exit(2);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const sockaddr_un address = unixAddress(path);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                ::_exit(3);
            const QByteArray frame = frameOf(QByteArray(kHandOffMarker) + "zirpa:child");
            [[maybe_unused]] auto written = ::write(fd, frame.constData(), size_t(frame.size()));
            char ack = 0;
            // The channel answers an accepted hand-off with one byte; a read that returns 0
            // because the connection closed means no acknowledgment.
            const bool acknowledged = ::read(fd, &ack, 1) == 1;
            ::_exit(acknowledged ? 1 : 0);
        }
        int status = 0;
        bool ended = false;
        // Serve the event loop while the child talks to the channel.
        QTRY_VERIFY_WITH_TIMEOUT(ended || (ended = ::waitpid(child, &status, WNOHANG) == child),
                                 10000);
        QVERIFY(WIFEXITED(status));
        // The same user is acknowledged (1); another user gets connected but never answered (0).
        QCOMPARE(WEXITSTATUS(status), asOtherUser ? 0 : 1);

        // A hand-off of this process's own comes after whatever the child's gave.
        QLocalSocket own;
        own.connectToServer(path);
        QVERIFY(own.waitForConnected(2000));
        own.write(frameOf(QByteArray(kHandOffMarker) + "zirpa:own"));
        // Waits until the own hand-off arrives; since hand-offs come in order, any from the child
        // is already in the list by then.
        QTRY_VERIFY(!handOffs.isEmpty() && handOffs.last().at(0) == QStringLiteral("zirpa:own"));
        QStringList received;
        for (const QList<QVariant>& handOff : handOffs)
            received << handOff.at(0).toString();
        const QStringList expected = asOtherUser ? QStringList{"zirpa:own"}
                                                 : QStringList{"zirpa:child", "zirpa:own"};
        QCOMPARE(received, expected);
    }

    // Whoever owns the runtime folder could read the command lines of later
    // starts: only a real folder of the user's own, closed to everyone else, will do.
    void runtimeFolderMustBeTheUsersAlone_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("accepted");
        // missing: no folder exists, and an accepted call must leave a private one behind.
        QTest::newRow("missing: made private") << "missing" << true;
        QTest::newRow("private already") << "private" << true;
        QTest::newRow("open to all") << "open" << false;
        QTest::newRow("group may enter") << "group" << false;
        QTest::newRow("another user's") << "foreign" << false;
        QTest::newRow("symlink to a private folder") << "symlink" << false;
        QTest::newRow("a plain file") << "file" << false;
    }

    void runtimeFolderMustBeTheUsersAlone()
    {
        QFETCH(QString, situation);
        QFETCH(bool, accepted);
        QTemporaryDir parent;
        const QString folder = parent.path() + "/runtime";
        const QByteArray name = QFile::encodeName(folder);
        // These four start as a real 0700 folder, which is then opened to all, opened to the group
        // or given to nobody.
        if (situation == "private" || situation == "open" || situation == "group" ||
            situation == "foreign")
            QCOMPARE(::mkdir(name.constData(), 0700), 0);
        if (situation == "open")
            QCOMPARE(::chmod(name.constData(), 0777), 0);
        if (situation == "group")
            QCOMPARE(::chmod(name.constData(), 0750), 0);
        if (situation == "foreign") {
            if (!otherUser())
                QSKIP("needs root and the user nobody to make another user's folder");
            // chown needs root; otherUser() is non-null here only when running as root.
            QCOMPARE(::chown(name.constData(), otherUser()->pw_uid, otherUser()->pw_gid), 0);
        }
        if (situation == "symlink") {
            QCOMPARE(::mkdir(QFile::encodeName(parent.path() + "/elsewhere").constData(), 0700), 0);
            // The link points at a private folder, so only a check that does not follow links
            // refuses it.
            QVERIFY(QFile::link(parent.path() + "/elsewhere", folder));
        }
        if (situation == "file") {
            QFile file(folder);
            // Opening for writing creates an empty file where the folder should be.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        try {
            // An accepted folder must end up private, whether it was created or already existed.
            HandOffChannel::secureRuntimeFolder(folder);
            QVERIFY2(accepted, "an unsafe folder was accepted");
            QVERIFY(isPrivateFolder(folder));
        } catch (const ZirpaError& error) {
            // A refusal must come with the two-line message naming the folder.
            QVERIFY2(!accepted, qPrintable(error.message()));
            verifyUnsafeFolderMessage(error, folder);
        }
    }

    // Without a usable XDG_RUNTIME_DIR, and with Qt's own fallback taken by
    // someone, the socket goes to <tmp>/zirpa-<uid>: a folder made there first
    // by someone else must be refused, not used.
    void defaultSocketPathRefusesAFallbackFolderNotPrivate()
    {
        QTemporaryDir temp;
        // canonicalPath resolves any symlink in the temporary path, so the folder names the
        // program builds from TMPDIR compare equal to the ones made here.
        const QString tempPath = QDir(temp.path()).canonicalPath();
        ScopedEnvironment environment;
        environment.unset("XDG_RUNTIME_DIR");
        environment.set("TMPDIR", QFile::encodeName(tempPath));
        const passwd* me = ::getpwuid(::geteuid());
        QVERIFY(me);
        // Qt's own runtime fallback under TMPDIR is made first and opened to all, so Qt refuses it
        // and the program must fall back further; the check below confirms Qt refused it.
        const QByteArray qtFallback = QFile::encodeName(tempPath + "/runtime-") + me->pw_name;
        QCOMPARE(::mkdir(qtFallback.constData(), 0700), 0);
        QCOMPARE(::chmod(qtFallback.constData(), 0777), 0);
        QVERIFY2(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).isEmpty(),
                 "Qt accepted a runtime folder open to all; this test needs it refused");

        // The program's fallback folder, made here and opened to all, as if someone else had made
        // it first.
        const QString ours = tempPath + "/zirpa-" + QString::number(::geteuid());
        QCOMPARE(::mkdir(QFile::encodeName(ours).constData(), 0700), 0);
        QCOMPARE(::chmod(QFile::encodeName(ours).constData(), 0777), 0);
        try {
            const QString path = HandOffChannel::defaultSocketPath();
            QFAIL(qPrintable("a folder open to all was used: " + path));
        } catch (const ZirpaError& error) {
            verifyUnsafeFolderMessage(error, ours);
        }

        // With the folder gone, defaultSocketPath makes it anew, privately, and places the socket
        // in it.
        QVERIFY(QDir().rmdir(ours));
        QCOMPARE(HandOffChannel::defaultSocketPath(), ours + "/zirpa-handoff");
        QVERIFY(isPrivateFolder(ours));
    }

    // A later start checks who listens before it says anything.
    void laterStartTellsNothingToAnotherUsersListener()
    {
        const passwd* nobody = otherUser();
        if (!nobody)
            QSKIP("needs root and the user nobody to act as another user");
        QTemporaryDir runtime;
        // nobody owns the runtime folder, so the child, once it is nobody, can bind the socket
        // there.
        QCOMPARE(
            ::chown(QFile::encodeName(runtime.path()).constData(), nobody->pw_uid, nobody->pw_gid),
            0);
        const QString path = runtime.path() + "/zirpa-handoff";
        const sockaddr_un address = unixAddress(path);
        // The pipe tells the parent when the child is listening, so the later start never connects
        // before the socket exists.
        int ready[2];
        QCOMPARE(::pipe(ready), 0);

        const pid_t child = ::fork();
        if (child == 0) {
            // Listens as nobody and answers like a running copy would. Exit
            // code: 0 reached but told nothing, 1 told something, else broken.
            ::close(ready[0]);
            // The group is dropped before the user, because after setuid the process could no
            // longer change its group.
            if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
                ::_exit(2);
            const int server = listenRaw(address, 4);
            if (server < 0)
                ::_exit(3);
            [[maybe_unused]] auto signalled = ::write(ready[1], "r", 1);
            pollfd waiting{server, POLLIN, 0};
            if (::poll(&waiting, 1, 10000) != 1)
                ::_exit(4);
            const int connection = ::accept(server, nullptr, nullptr);
            if (connection < 0)
                ::_exit(5);
            char buffer[256];
            pollfd reading{connection, POLLIN, 0};
            // Exit 0 when nothing arrives within 5 s or the peer closes; anything read means the
            // later start spoke before checking who listens.
            if (::poll(&reading, 1, 5000) != 1 || ::read(connection, buffer, sizeof buffer) <= 0)
                ::_exit(0);
            [[maybe_unused]] auto acknowledged = ::write(connection, "\x06", 1);
            ::_exit(1);
        }
        ::close(ready[1]);
        pollfd started{ready[0], POLLIN, 0};
        QCOMPARE(::poll(&started, 1, 10000), 1);
        char signal = 0;
        QCOMPARE(::read(ready[0], &signal, 1), ssize_t(1));
        ::close(ready[0]);

        HandOffChannel later(path);
        // The send must fail, and exit code 0 from the child shows that no byte of the command
        // line reached it.
        QVERIFY(!later.sendToRunningCopy("zirpa:todo?leiras=titok", 3000));
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    // A socket is taken over only when nobody listens on it and no other
    // process holds the diary; a busy live copy keeps its socket.
    void socketIsTakenOverOnlyFromADeadCopy_data()
    {
        QTest::addColumn<bool>("ownerAlive");
        QTest::addColumn<bool>("diaryInUse");
        QTest::addColumn<bool>("takenOver");
        QTest::newRow("dead copy, diary free") << false << false << true;
        QTest::newRow("dead copy, diary held") << false << true << false;
        QTest::newRow("live copy too busy to answer") << true << false << false;
    }

    void socketIsTakenOverOnlyFromADeadCopy()
    {
        QFETCH(bool, ownerAlive);
        QFETCH(bool, diaryInUse);
        QFETCH(bool, takenOver);
        QTemporaryDir runtime;
        const QString path = privateRuntimeFolder(runtime) + "/zirpa-handoff";
        const sockaddr_un address = unixAddress(path);
        // Room for no waiting connection: filled by one that is never accepted.
        const int owner = listenRaw(address, 0);
        QVERIFY(owner >= 0);
        // Client sockets that fill the backlog; the guard closes them.
        std::vector<int> waiting;
        // owner is closed here only when alive, since the dead-copy branch closes it at once.
        auto cleanUp = qScopeGuard([&] {
            for (int fd : waiting)
                ::close(fd);
            if (ownerAlive)
                ::close(owner);
        });
        if (ownerAlive) {
            bool full = false;
            // Nonblocking connects are queued until one fails with EAGAIN, the backlog full, with
            // at most 8 tries; after that the live owner looks too busy to take a connection.
            for (int i = 0; i < 8 && !full; ++i) {
                waiting.push_back(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0));
                full = ::connect(waiting.back(), reinterpret_cast<const sockaddr*>(&address),
                                 sizeof address) != 0 &&
                       errno == EAGAIN;
            }
            QVERIFY(full);
        } else {
            ::close(owner); // what a copy killed on the spot leaves behind
        }
        // The socket file's inode, to tell later whether listen replaced the file.
        const ino_t socketFile = statusOf(path).st_ino;
        QVERIFY(socketFile != 0);

        HandOffChannel channel(path);
        // The callback tells whether another process holds the diary; listen succeeds only in the
        // row with a dead copy and a free diary.
        QCOMPARE(channel.listen([diaryInUse] { return diaryInUse; }), takenOver);
        if (takenOver) {
            QLocalSocket client;
            client.connectToServer(path);
            QVERIFY(client.waitForConnected(2000));
        } else {
            // Not taken over: the same file is still there, not a new one bound at the path.
            QCOMPARE(statusOf(path).st_ino, socketFile);
        }
    }

    // A flood of connections that never say anything, with descriptors scarce,
    // neither ends the running copy's channel nor keeps a later start out; the
    // idle ones are dropped.
    void idleConnectionsKeepNoLaterStartOut()
    {
        TempProgramFolder folder;
        QTemporaryDir runtime;
        const QString runtimePath = privateRuntimeFolder(runtime);
        const QString path = runtimePath + "/zirpa-handoff";
        QProcess zirpa;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZIRPA_HOME", folder.path());
        env.insert("XDG_RUNTIME_DIR", runtimePath);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        zirpa.setProcessEnvironment(env);
        zirpa.start(QStringLiteral(ZIRPA_EXECUTABLE), {"-min"});
        QVERIFY(zirpa.waitForStarted());
        auto stop = qScopeGuard([&] {
            ::kill(pid_t(zirpa.processId()), SIGTERM);
            zirpa.waitForFinished(10000);
        });
        HandOffChannel later(path);
        // Retries until the running copy acknowledges, which shows it is listening.
        QTRY_VERIFY_WITH_TIMEOUT(later.sendToRunningCopy("-min", 500), 15000);
        const ino_t socketFile = statusOf(path).st_ino;

        // Leave the running copy 40 descriptors more than it holds now.
        const pid_t pid = pid_t(zirpa.processId());
        // Counts the entries of /proc/<pid>/fd, the descriptors the program holds now.
        const qsizetype open =
            QDir(QStringLiteral("/proc/%1/fd").arg(pid))
                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                .size();
        QVERIFY(open > 0);
        rlimit limit{};
        QCOMPARE(::prlimit(pid, RLIMIT_NOFILE, nullptr, &limit), 0);
        // Only the soft limit is lowered; the 100 idle connections below need far more than the 40
        // spare descriptors.
        limit.rlim_cur = rlim_t(open + 40);
        QCOMPARE(::prlimit(pid, RLIMIT_NOFILE, &limit, nullptr), 0);

        std::vector<std::unique_ptr<QLocalSocket>> idle;
        for (int i = 0; i < 100; ++i) {
            idle.push_back(std::make_unique<QLocalSocket>());
            idle.back()->connectToServer(path);
            // The result is ignored: once descriptors run out some connections may fail, which is
            // part of the load.
            idle.back()->waitForConnected(1000);
        }
        // A real hand-off must still get through, with the default timeout.
        QVERIFY(later.sendToRunningCopy("-min"));
        // The channel kept its socket file rather than binding a new one.
        QCOMPARE(statusOf(path).st_ino, socketFile);
        // The running copy must in time disconnect every idle socket.
        QTRY_VERIFY_WITH_TIMEOUT(std::none_of(idle.begin(), idle.end(),
                                              [](const auto& socket) {
                                                  return socket->state() ==
                                                         QLocalSocket::ConnectedState;
                                              }),
                                 15000);
        QCOMPARE(zirpa.state(), QProcess::Running);
    }

    // The iCalendar switches print their outcome and end with its code, done by
    // the running copy (which holds the diary, so no one else could) or, with
    // none running, by the start itself.
    void calendarFileSwitchesAnswerOnTheCommandLine_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("errors");
        // Each case runs once without and once with a running copy; the switch without its file
        // runs only without.
        for (const bool running : {false, true}) {
            const QByteArray where = running ? ", by the running copy" : ", by the start itself";
            QTest::newRow("export" + where) << running << QStringList{"-export-ics", "out.ics"} << 0
                                            << "teendő került a naptárfájlba" << "";
            QTest::newRow("import" + where)
                << running << QStringList{"-import-ics", "in.ics"} << 0
                << "Importálva: 1 új, 0 felülírt és 0 változatlanul hagyott teendő." << "";
            // A file that cannot be read gives exit code 1 and its path in the error output.
            QTest::newRow("a missing file" + where)
                << running << QStringList{"-import-ics", "/nonexistent/x.ics"} << 1 << ""
                << "/nonexistent/x.ics";
        }
        // A switch without its file gives exit code 4 and the switch's name in the error output.
        QTest::newRow("a switch without its file")
            << false << QStringList{"-export-ics"} << 4 << "" << "-export-ics";
    }

    void calendarFileSwitchesAnswerOnTheCommandLine()
    {
        QFETCH(bool, running);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, errors);
        TempProgramFolder folder;
        QTemporaryDir runtime;
        QTemporaryDir work;
        const QString runtimePath = privateRuntimeFolder(runtime);
        QFile in(work.filePath("in.ics"));
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//x//EN\r\nBEGIN:VTODO\r\n"
                 "UID:cli-1\r\nDTSTAMP:20261201T080000Z\r\nSUMMARY:Parancssorból\r\n"
                 "END:VTODO\r\nEND:VCALENDAR\r\n");
        in.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZIRPA_HOME", folder.path());
        env.insert("XDG_RUNTIME_DIR", runtimePath);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess copy;
        // Stops the running copy, if one was started, however the checks end.
        auto stop = qScopeGuard([&] {
            if (copy.state() != QProcess::NotRunning) {
                ::kill(pid_t(copy.processId()), SIGTERM);
                copy.waitForFinished(10000);
            }
        });
        if (running) {
            copy.setProcessEnvironment(env);
            copy.start(QStringLiteral(ZIRPA_EXECUTABLE), {"-min"});
            QVERIFY(copy.waitForStarted());
            HandOffChannel probe(runtimePath + "/zirpa-handoff");
            // Waits until the running copy acknowledges, so the later start finds it listening.
            QTRY_VERIFY_WITH_TIMEOUT(probe.sendToRunningCopy("-min", 500), 15000);
        }
        QProcess later;
        later.setProcessEnvironment(env);
        // The relative file names in the arguments resolve inside work.
        later.setWorkingDirectory(work.path());
        later.start(QStringLiteral(ZIRPA_EXECUTABLE), arguments);
        QVERIFY(later.waitForFinished(30000));
        const QString printed = QString::fromUtf8(later.readAllStandardOutput());
        const QString complaints = QString::fromUtf8(later.readAllStandardError());
        QVERIFY2(later.exitCode() == exitCode, qPrintable(printed + complaints));
        QVERIFY2(printed.contains(output), qPrintable(printed));
        // With no expected errors, standard error must not mention Zirpa at all; otherwise it must
        // contain the expected text.
        QVERIFY2(errors.isEmpty() ? !complaints.contains(QStringLiteral("Zirpa"))
                                  : complaints.contains(errors),
                 qPrintable(complaints));
        if (arguments.contains("out.ics")) {
            QFile out(work.filePath("out.ics"));
            QVERIFY(out.open(QIODevice::ReadOnly));
            QVERIFY(out.readAll().startsWith("BEGIN:VCALENDAR"));
        }
        // A running copy must still be running after serving the switch; without one, copy was
        // never started.
        QCOMPARE(copy.state() == QProcess::Running, running);
    }

    void missingDiaryShowsTheFixedText()
    {
        QTemporaryDir folder;
        RecordingPrompterScope prompts;
        // The folder holds no diary, so CheckDiaryFile refuses it and shows exactly one error.
        QVERIFY(!CheckDiaryFile(folder.path() + "/"));
        QCOMPARE(prompts.prompter.messages.size(), 1);
        QCOMPARE(prompts.prompter.messages[0].kind, Prompter::MessageKind::Error);
        QCOMPARE(prompts.prompter.messages[0].title, QStringLiteral("Hiba!"));
        QCOMPARE(prompts.prompter.messages[0].text,
                 QStringLiteral("Database file (zirpa.abs) is missing or cannot be accessed!\n"
                                "Az adatbázisfájl (zirpa.abs) hiányzik, vagy nem elérhető!"));
        TempProgramFolder diary;
        // A folder with a diary passes without adding a message.
        QVERIFY(CheckDiaryFile(diary.path()));
        QCOMPARE(prompts.prompter.messages.size(), 1);
    }
};

QTEST_MAIN(TestHandOff)
#include "tst_handoff.moc"
