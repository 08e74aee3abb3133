#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// The fixed marker in front of every hand-off text: 15 printable ASCII characters.
inline constexpr char kHandOffMarker[] = "ZIRPA-HANDOFF:1";
static_assert(sizeof(kHandOffMarker) - 1 == 15);

// The channel between the running copy and a later start: a local socket in
// the user's runtime folder, open to the same user only. A later start sends
// the marker and its command-line text; the running copy emits the text after
// the marker.
class HandOffChannel : public QObject
{
    Q_OBJECT

public:
    explicit HandOffChannel(QString socketPath, QObject* parent = nullptr);
    ~HandOffChannel() override;

    // <runtime folder>/zirpa-handoff; the runtime folder belongs to the user alone.
    [[nodiscard]] static QString defaultSocketPath();
    [[nodiscard]] const QString& socketPath() const { return m_path; }

    // Later start: hands the text to a running copy; false when none answers.
    [[nodiscard]] bool sendToRunningCopy(const QString& commandLineText,
                                         int timeoutMs = 3000) const;

    // First copy: listens until destroyed. A socket left by a crashed copy is
    // taken over; false when another live copy holds it.
    [[nodiscard]] bool listen();

    // The largest hand-off accepted; anything longer is dropped.
    static constexpr qint32 kMaxTextBytes = 64 * 1024;

signals:
    // The text after the marker, possibly empty (a start without arguments).
    void handOffReceived(const QString& text);

private:
    void acceptConnection();
    void readHandOff(QLocalSocket* socket);
    [[nodiscard]] static bool peerIsSameUser(QLocalSocket* socket);

    QString m_path;
    QLocalServer* m_server = nullptr;
};
