#include "app/HandOffChannel.h"

#include "common/ZirpaError.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <utility>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kAck = '\x06';
// Separates the arguments of a request: no argument can hold it.
constexpr QChar kArgumentSeparator = QChar(0);
constexpr char kRequestProperty[] = "zirpaRequest";

QByteArray frameOf(const QByteArray& payload)
{
    QByteArray frame;
    QDataStream(&frame, QIODevice::WriteOnly) << qint32(payload.size());
    return frame + payload;
}

// Raised before the interface language is known, hence in English and Hungarian.
ZirpaError unsafeFolderError(const QString& folder)
{
    return ZirpaError(
        QString::fromUtf8("The folder %1, through which Zirpa's copies pass on a start to each "
                          "other, is not safe: it must be yours alone (mode 0700).\n"
                          "A mappa (%1), amelyen át a Zirpa példányai egymásnak átadják az "
                          "indítást, nem biztonságos: csak az Öné lehet (0700-as jogosultság).")
            .arg(QDir::toNativeSeparators(folder)));
}

} // namespace

HandOffChannel::HandOffChannel(QString socketPath, QObject* parent)
    : QObject(parent), m_path(std::move(socketPath))
{
}

HandOffChannel::~HandOffChannel()
{
    if (m_server) {
        m_server->close(); // removes the socket file
        delete m_server;   // and its connections, while m_connections still exists
    }
}

QString HandOffChannel::defaultSocketPath()
{
    // Qt answers with nothing when its runtime folder is not the user's alone
    // (XDG_RUNTIME_DIR unset or unfit and its own fallback taken by someone).
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/zirpa-") + QString::number(::geteuid());
    // Qt's own folder is held to the same rule: checking costs nothing.
    secureRuntimeFolder(folder);
    return folder + QStringLiteral("/zirpa-handoff");
}

void HandOffChannel::secureRuntimeFolder(const QString& folder)
{
    // Without a trailing slash, so that lstat sees a symlink rather than its target.
    const QByteArray name = QFile::encodeName(QDir::cleanPath(folder));
    // mkdir, not mkpath: the folder must be private from its first moment, and
    // one that someone else made first must not pass for ours.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        throw unsafeFolderError(folder);
    struct stat status = {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid() || (status.st_mode & 0777) != 0700)
        throw unsafeFolderError(folder);
}

bool HandOffChannel::sendToRunningCopy(const QString& commandLineText, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(m_path);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        // Refused or missing: nobody listens. Anything else (a full queue, a
        // shortage of descriptors) may pass, so try again while time is left.
        const QLocalSocket::LocalSocketError error = socket.error();
        socket.abort();
        if (error == QLocalSocket::ConnectionRefusedError ||
            error == QLocalSocket::ServerNotFoundError ||
            error == QLocalSocket::SocketAccessError || deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    // The command line may hold a link the user typed: tell it to nobody else.
    if (!peerIsSameUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    socket.write(frameOf((QLatin1StringView(kHandOffMarker) + commandLineText).toUtf8()));
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    // The running copy acknowledges once it has the whole text.
    bool acknowledged = false;
    while (!acknowledged && socket.waitForReadyRead(int(deadline.remainingTime())))
        acknowledged = socket.readAll().contains(kAck);
    socket.disconnectFromServer();
    return acknowledged;
}

std::optional<HandOffReply> HandOffChannel::sendRequestToRunningCopy(const QStringList& arguments,
                                                                     int connectTimeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(connectTimeoutMs) || !peerIsSameUser(socket.socketDescriptor()))
        return std::nullopt;
    socket.write(frameOf(
        (QLatin1StringView(kRequestMarker) + arguments.join(kArgumentSeparator)).toUtf8()));
    // The work may take a while, or wait for the user's answer to a question:
    // the wait lasts as long as the running copy keeps the connection.
    QByteArray answer;
    qint32 size = -1;
    while (socket.state() == QLocalSocket::ConnectedState || socket.bytesAvailable() > 0) {
        socket.waitForReadyRead(1000);
        answer += socket.readAll();
        if (size < 0 && answer.size() >= qint64(sizeof(qint32)))
            QDataStream(answer.left(sizeof(qint32))) >> size;
        if (size < 0 || size > kMaxTextBytes * 16)
            continue;
        if (answer.size() < qint64(sizeof(qint32)) + size)
            continue;
        const QStringList parts = QString::fromUtf8(answer.mid(sizeof(qint32), size))
                                      .split(kArgumentSeparator);
        if (parts.size() != 3)
            return std::nullopt;
        return HandOffReply{parts.at(0).toInt(), parts.at(1), parts.at(2)};
    }
    return std::nullopt;
}

bool HandOffChannel::listen(const std::function<bool()>& diaryInUseElsewhere)
{
    // Qt puts a listening socket in place by renaming, which would silently
    // replace a live copy's socket: look before taking the name.
    QLocalSocket probe;
    probe.connectToServer(m_path);
    if (probe.waitForConnected(1000))
        return false; // a live copy holds the channel
    switch (probe.error()) {
    case QLocalSocket::ServerNotFoundError:
        break; // no socket yet
    case QLocalSocket::ConnectionRefusedError:
        // Nobody listens. A copy that still holds the diary has merely lost
        // its channel, and a second copy must not start beside it.
        if (diaryInUseElsewhere && diaryInUseElsewhere())
            return false;
        QLocalServer::removeServer(m_path); // left behind by a copy that crashed
        break;
    default:
        return false; // a live copy too busy to answer, perhaps: keep its socket
    }
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_path)) {
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &HandOffChannel::acceptConnection);
    return true;
}

bool HandOffChannel::peerIsSameUser(qintptr socketDescriptor)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == geteuid();
}

void HandOffChannel::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (m_connections.size() >= kMaxConnections) {
            QLocalSocket* oldest = m_connections.takeFirst();
            oldest->abort();
            oldest->deleteLater();
        }
        m_connections.append(socket);
        connect(socket, &QObject::destroyed, this,
                [this, socket] { m_connections.removeOne(socket); });
        QTimer::singleShot(kIdleTimeoutMs, socket, [socket] {
            if (socket->property(kRequestProperty).toBool())
                return; // being carried out: it ends with its answer
            socket->abort();
            socket->deleteLater();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readHandOff(socket); });
        if (socket->bytesAvailable() > 0)
            readHandOff(socket);
    }
}

void HandOffChannel::readHandOff(QLocalSocket* socket)
{
    if (socket->bytesAvailable() < qint64(sizeof(qint32)))
        return;
    qint32 size = 0;
    QDataStream(socket->peek(sizeof(qint32))) >> size;
    if (size < 0 || size > kMaxTextBytes) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < qint64(sizeof(qint32)) + size)
        return;
    socket->read(sizeof(qint32));
    const QString text = QString::fromUtf8(socket->read(size));
    // One hand-off per connection; the slot is free again once the ack is out.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    if (text.startsWith(QLatin1StringView(kRequestMarker))) {
        takeRequest(socket, text.mid(int(sizeof(kRequestMarker) - 1)).split(kArgumentSeparator));
        return;
    }
    socket->write(&kAck, 1);
    socket->flush();
    socket->disconnectFromServer();
    if (!text.startsWith(QLatin1StringView(kHandOffMarker)))
        return;
    deliver(text.mid(int(sizeof(kHandOffMarker) - 1)));
}

void HandOffChannel::deliver(const QString& text)
{
    if (m_holding) {
        m_held.append(text);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, text] { emit handOffReceived(text); }, Qt::QueuedConnection);
}

void HandOffChannel::takeRequest(QLocalSocket* socket, const QStringList& arguments)
{
    // Out of the connections a flood may push out: the later start waits for it.
    socket->setProperty(kRequestProperty, true);
    m_connections.removeOne(socket);
    if (m_holding) {
        m_heldRequests.append({socket, arguments});
        connect(socket, &QObject::destroyed, this, [this, socket] {
            m_heldRequests.removeIf([socket](const auto& held) { return held.first == socket; });
        });
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, socket = QPointer<QLocalSocket>(socket), arguments] {
            if (socket)
                answerRequest(socket, arguments);
        },
        Qt::QueuedConnection);
}

void HandOffChannel::answerRequest(QLocalSocket* socket, const QStringList& arguments)
{
    const Reply reply = [socket = QPointer<QLocalSocket>(socket)](const HandOffReply& answer) {
        if (!socket)
            return; // the later start gave up meanwhile
        const QString payload = QString::number(answer.exitCode) + kArgumentSeparator +
                                answer.output + kArgumentSeparator + answer.errors;
        socket->write(frameOf(payload.toUtf8()));
        socket->flush();
        socket->disconnectFromServer();
    };
    if (requestHandler)
        requestHandler(arguments, reply);
    else
        reply({3, {}, {}});
}

void HandOffChannel::holdHandOffs()
{
    m_holding = true;
}

void HandOffChannel::releaseHeldHandOffs()
{
    m_holding = false;
    const QStringList held = std::exchange(m_held, {});
    for (const QString& text : held)
        deliver(text);
    const auto requests = std::exchange(m_heldRequests, {});
    for (const auto& [socket, arguments] : requests)
        takeRequest(socket, arguments);
}
