#pragma once

#include <QObject>
#include <QStringList>
#include <QString>

#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

// The fixed marker in front of every hand-off text: 15 printable ASCII characters.
inline constexpr char kHandOffMarker[] = "ZIRPA-HANDOFF:1";
static_assert(sizeof(kHandOffMarker) - 1 == 15);
// The marker of a request that wants an answer: an argument list to carry out.
inline constexpr char kRequestMarker[] = "ZIRPA-REQUEST:1";
static_assert(sizeof(kRequestMarker) - 1 == sizeof(kHandOffMarker) - 1);

// What the running copy answers a request with: the exit code and the texts
// the later start prints on standard output and standard error.
struct HandOffReply
{
    int exitCode = 0;
    QString output;
    QString errors;
};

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

    // <runtime folder>/zirpa-handoff. Throws ZirpaError (a fixed English and
    // Hungarian text) when that folder is not the user's alone: whoever owns it
    // could read the command lines, zirpa: links included, of later starts.
    [[nodiscard]] static QString defaultSocketPath();
    // Creates `folder` with mode 0700 when missing, then insists that it is a
    // real folder (no symlink) owned by this user with no group or other
    // access; throws ZirpaError naming it otherwise.
    static void secureRuntimeFolder(const QString& folder);
    [[nodiscard]] const QString& socketPath() const { return m_path; }

    // Later start: hands the text to a running copy; false when none answers
    // within the time-out, or when the one listening belongs to another user
    // (it is told nothing).
    [[nodiscard]] bool sendToRunningCopy(const QString& commandLineText,
                                         int timeoutMs = 3000) const;

    // Later start: hands an argument list to a running copy and waits, as long
    // as the copy is connected, for its answer; nothing when none answers.
    [[nodiscard]] std::optional<HandOffReply> sendRequestToRunningCopy(
        const QStringList& arguments, int connectTimeoutMs = 3000) const;
    // First copy: carries out a request and gives its answer through the
    // function it is handed, at once or later (a change may have to wait for
    // the settings dialog); run from the event loop, after the start.
    using Reply = std::function<void(const HandOffReply&)>;
    std::function<void(const QStringList& arguments, const Reply& reply)> requestHandler;

    // First copy: listens until destroyed. A socket file is taken over only
    // when connecting is refused outright (nobody listens) and the diary is not
    // held by another process; any other failure to connect may be a busy live
    // copy, so the file is kept and the result is false. An empty function
    // leaves the judgement to the refusal alone.
    [[nodiscard]] bool listen(const std::function<bool()>& diaryInUseElsewhere = {});

    // While the program is still starting, hand-offs are acknowledged and held
    // here rather than delivered to a window that is not wired up yet.
    void holdHandOffs();
    // Delivers the held hand-offs in order, and every later one as it comes.
    void releaseHeldHandOffs();

    // The largest hand-off accepted; anything longer is dropped.
    static constexpr qint32 kMaxTextBytes = 64 * 1024;
    // A connection that has not delivered a whole hand-off by then is dropped,
    // so idle connections cannot pile up.
    static constexpr int kIdleTimeoutMs = 3000;
    // Connections served at once; a newer one pushes out the oldest, so a
    // flood of idle connections can neither exhaust descriptors nor shut a
    // later start out.
    static constexpr int kMaxConnections = 16;

signals:
    // The text after the marker, possibly empty (a start without arguments).
    void handOffReceived(const QString& text);

private:
    void acceptConnection();
    void readHandOff(QLocalSocket* socket);
    // Emits from the event loop, never from inside the socket's own signal:
    // a receiver that opens a modal box must not outlive the socket.
    void deliver(const QString& text);
    // A request keeps its connection open until the answer is written back.
    void takeRequest(QLocalSocket* socket, const QStringList& arguments);
    void answerRequest(QLocalSocket* socket, const QStringList& arguments);
    [[nodiscard]] static bool peerIsSameUser(qintptr socketDescriptor);

    QString m_path;
    QLocalServer* m_server = nullptr;
    QList<QLocalSocket*> m_connections; // oldest first
    bool m_holding = false;
    QStringList m_held;
    QList<std::pair<QLocalSocket*, QStringList>> m_heldRequests;
};
