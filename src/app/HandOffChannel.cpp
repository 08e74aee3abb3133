#include "app/HandOffChannel.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr char kAck = '\x06';
}

HandOffChannel::HandOffChannel(QString socketPath, QObject* parent)
    : QObject(parent), m_path(std::move(socketPath))
{
}

HandOffChannel::~HandOffChannel()
{
    if (m_server)
        m_server->close(); // removes the socket file
}

QString HandOffChannel::defaultSocketPath()
{
    // Qt creates a private fallback folder when XDG_RUNTIME_DIR is not set.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/zirpa-") + QString::number(geteuid());
    QDir().mkpath(folder);
    return folder + QStringLiteral("/zirpa-handoff");
}

bool HandOffChannel::sendToRunningCopy(const QString& commandLineText, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    const QByteArray text = (QLatin1StringView(kHandOffMarker) + commandLineText).toUtf8();
    QByteArray frame;
    QDataStream(&frame, QIODevice::WriteOnly) << qint32(text.size());
    frame += text;
    socket.write(frame);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running copy acknowledges once it has the whole text.
    bool acknowledged = false;
    while (!acknowledged && socket.waitForReadyRead(timeoutMs))
        acknowledged = socket.readAll().contains(kAck);
    socket.disconnectFromServer();
    return acknowledged;
}

bool HandOffChannel::listen()
{
    // Qt puts a listening socket in place by renaming, which would silently
    // replace a live copy's socket: look before taking the name.
    if (QFileInfo::exists(m_path)) {
        QLocalSocket probe;
        probe.connectToServer(m_path);
        if (probe.waitForConnected(1000))
            return false;                   // a live copy holds the channel
        QLocalServer::removeServer(m_path); // left behind by a copy that crashed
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

bool HandOffChannel::peerIsSameUser(QLocalSocket* socket)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                   &length) != 0)
        return false;
    return credentials.uid == geteuid();
}

void HandOffChannel::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket)) {
            socket->abort();
            continue;
        }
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
    socket->write(&kAck, 1);
    socket->flush();
    if (!text.startsWith(QLatin1StringView(kHandOffMarker)))
        return;
    emit handOffReceived(text.mid(int(sizeof(kHandOffMarker) - 1)));
}
