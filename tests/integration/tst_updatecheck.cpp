/*
 * Tests for the update check: ReadUpdateReply's reading of the server's reply body, and TFrissit's
 * whole check against a LocalServer on the loopback, with answerOffer pressing the new-version
 * window's buttons and RecordingLauncher catching programs and links instead of starting them.
 * Each TFrissit test sets the version, URLs and program folder, calls CheckForUpdate and checks
 * the request, the offered text, the prompter messages and what was launched. The last test covers
 * Turi registering the zirpa link scheme against a desktop entry in a temporary XDG data folder.
 */
#include "common/TextConstants.h"
#include "common/ui/Launcher.h"
#include "common/ui/TGomb.h"
#include "integration/TFrissit.h"
#include "integration/TFujdonsag.h"
#include "integration/Turi.h"
#include "integration/UpdateReply.h"
#include "support/RecordingPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Lets UpdateReply::Kind serve as a QTest data column.
Q_DECLARE_METATYPE(UpdateReply::Kind)

namespace {

// A one-page web server on the loopback: every request gets the same answer.
class LocalServer : public QObject
{
public:
    LocalServer(int status, QByteArray body) : m_status(status), m_body(std::move(body))
    {
        // Listening with no port picks a free one, which url() reads back.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            // The socket is the context, so the handler goes with the socket. Received bytes pile
            // up in m_request, and nothing is written until the headers have ended and the bytes
            // after them contain ver=, so a request split over several reads is answered once
            // complete.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                m_request += socket->readAll();
                const qsizetype end = m_request.indexOf("\r\n\r\n");
                if (end < 0 || !m_request.mid(end + 4).contains("ver="))
                    return;
                // The fixed status and body, with Content-Length and Connection: close, after
                // which the socket disconnects.
                socket->write("HTTP/1.1 " + QByteArray::number(m_status) +
                              " X\r\nContent-Type: text/plain\r\nContent-Length: " +
                              QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" +
                              m_body);
                socket->disconnectFromHost();
            });
        });
    }

    [[nodiscard]] QString url() const
    {
        return QStringLiteral("http://127.0.0.1:%1/vercheck.php").arg(m_server.serverPort());
    }
    // Everything received so far, for checks such as the ver= parameter.
    [[nodiscard]] const QByteArray& request() const { return m_request; }

private:
    QTcpServer m_server;
    int m_status;
    QByteArray m_body;
    QByteArray m_request;
};

class RecordingLauncher : public SystemLauncher
{
public:
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        // The command line is recorded as one space-joined string and success is reported without
        // starting anything.
        started << (QStringList{program} + arguments).join(u' ');
        return true;
    }
    QStringList started;
    bool openUrl(const QUrl& url) override
    {
        // The URL is recorded instead of opened.
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

// Answers the new-version window once it is up: keeps its text, then presses a
// button. It looks for the window for as long as the returned timer lives.
std::unique_ptr<QTimer> answerOffer(bool download, QString* shownText)
{
    auto poll = std::make_unique<QTimer>();
    // Polls every 20 ms; the caller keeps the returned timer alive across CheckForUpdate, and
    // destroying it ends the polling.
    poll->setInterval(20);
    QTimer* timer = poll.get();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, download, shownText] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* offer = qobject_cast<TFujdonsag*>(w);
            if (!offer || !offer->isVisible())
                continue;
            *shownText = offer->M->toPlainText();
            // Stopping at the first visible offer means one call answers one window.
            timer->stop();
            if (download)
                offer->SBletolt->click();
            else
                offer->reject();
            return;
        }
    });
    poll->start();
    return poll;
}

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void replies_data();
    void replies();
    void checkAgainstAServer_data();
    void checkAgainstAServer();
    void downloadKeepsACopyAndOpensThePage();
    void linksGoToTheMenuEntryThatTakesThem();
};

void TestUpdateCheck::replies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<UpdateReply::Kind>("kind");
    QTest::addColumn<QString>("changes");
    using K = UpdateReply::Kind;
    // A leading "!1" means a new version, and the rest of the body, untouched, is the list of
    // changes.
    QTest::newRow("new version") << QByteArray("!1- faster\n- safer") << K::NewVersion << "- faster\n- safer";
    QTest::newRow("markup stays text") << QByteArray("!1<b>bold</b>") << K::NewVersion << "<b>bold</b>";
    QTest::newRow("up to date") << QByteArray("!0") << K::UpToDate << "";
    // "!" with no digit after it is read as up to date.
    QTest::newRow("exclamation alone") << QByteArray("!") << K::UpToDate << "";
    QTest::newRow("a web page") << QByteArray("<html>error</html>") << K::CommunicationError << "";
    QTest::newRow("empty") << QByteArray() << K::CommunicationError << "";
    // Control bytes after a valid prefix make the whole reply a communication error.
    QTest::newRow("binary") << QByteArray("!1\0\1\2", 5) << K::CommunicationError << "";
    // Two bytes over kMaxUpdateReplyBytes.
    QTest::newRow("too long") << "!1" + QByteArray(kMaxUpdateReplyBytes, 'a') << K::CommunicationError << "";
}

void TestUpdateCheck::replies()
{
    QFETCH(QByteArray, body);
    QFETCH(UpdateReply::Kind, kind);
    QFETCH(QString, changes);
    const UpdateReply reply = ReadUpdateReply(body);
    QCOMPARE(reply.kind, kind);
    QCOMPARE(reply.changes, changes);
}

void TestUpdateCheck::checkAgainstAServer_data()
{
    QTest::addColumn<int>("status"); // 0: no server at all
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message"); // the box a non-silent check shows
    QTest::addColumn<QString>("offered"); // the changes shown in the window
    QTest::newRow("two lines of changes") << 200 << QByteArray("!1first\nsecond") << "" << "first\nsecond";
    QTest::newRow("up to date") << 200 << QByteArray("!0") << ConstText(u"STFrissitNewest") << "";
    QTest::newRow("exclamation alone") << 200 << QByteArray("!") << ConstText(u"STFrissitNewest") << "";
    QTest::newRow("a web page") << 200 << QByteArray("<html></html>") << ConstText(u"STFrissitCommunicationError") << "";
    QTest::newRow("not found") << 404 << QByteArray("!1x") << ConstText(u"STFrissitNoConnection") << "";
    QTest::newRow("no server") << 0 << QByteArray() << ConstText(u"STFrissitNoConnection") << "";
}

void TestUpdateCheck::checkAgainstAServer()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(QString, offered);
    // Each row runs twice, silent and not; only the non-silent run may show the row's message.
    for (const bool silent : {true, false}) {
        RecordingPrompterScope prompts;
        std::unique_ptr<LocalServer> server;
        TFrissit frissit;
        frissit.Verzio = QStringLiteral("2.20");
        frissit.Silent = silent;
        if (status > 0) {
            server = std::make_unique<LocalServer>(status, body);
            frissit.Url_check = server->url();
        } else {
            // With status 0 no LocalServer is made and the check is pointed at port 1 on the
            // loopback.
            frissit.Url_check = QStringLiteral("http://127.0.0.1:1/vercheck.php");
        }
        QString shown;
        const auto answering = answerOffer(false, &shown);
        QVERIFY(!frissit.CheckForUpdate()); // Esc on the offer goes on with the start
        QCOMPARE(shown, offered);
        if (server)
            QVERIFY(server->request().contains("ver=220"));
        // A silent check, as at start, never says anything of its own.
        const QStringList said = [&prompts] {
            QStringList texts;
            for (const auto& m : prompts.prompter.messages)
                texts << m.text;
            return texts;
        }();
        // A new version shows the offer instead of a box, so that row's message column is empty.
        QCOMPARE(said, silent || message.isEmpty() ? QStringList() : QStringList{message});
    }
}

void TestUpdateCheck::downloadKeepsACopyAndOpensThePage()
{
    RecordingPrompterScope prompts;
    RecordingLauncher launcher;
    // Launches go to the recorder for as long as useLauncher lives.
    ScopedLauncher useLauncher(launcher);
    QTemporaryDir folder;
    // A file named like the program, with known contents, in the program folder.
    QFile program(folder.filePath(QStringLiteral("zirpa")));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write("the running program");
    program.close();
    LocalServer server(200, "!1new things");
    TFrissit frissit;
    frissit.Verzio = QStringLiteral("2.20");
    frissit.ExeName = QStringLiteral("zirpa");
    frissit.ProgramFolder = folder.path();
    frissit.Url_check = server.url();
    frissit.Url_download = QStringLiteral("https://zirpa.invalid/download.php");
    QString shown;
    const auto answering = answerOffer(true, &shown);
    // Pressing download makes CheckForUpdate return true.
    QVERIFY(frissit.CheckForUpdate());
    QCOMPARE(shown, QStringLiteral("new things"));
    QFile copy(folder.filePath(QStringLiteral("zirpa_regi")));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // The program file must be copied to zirpa_regi byte for byte.
    QCOMPARE(copy.readAll(), QByteArray("the running program"));
    // The download page is opened once, through the launcher.
    QCOMPARE(launcher.opened, QList<QUrl>{QUrl(frissit.Url_download)});
}

void TestUpdateCheck::linksGoToTheMenuEntryThatTakesThem()
{
    QTemporaryDir dataHome;
    // XDG_DATA_HOME points at a temporary folder, so desktopEntryPath resolves inside it.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    RecordingLauncher launcher;
    ScopedLauncher useLauncher(launcher);
    const Turi uri;
    // No entry, or one that takes no links: nothing is registered.
    uri.registerScheme();
    QVERIFY(QDir().mkpath(dataHome.filePath(QStringLiteral("applications"))));
    QFile entry(Turi::desktopEntryPath());
    QVERIFY(entry.fileName().startsWith(dataHome.path()));
    QVERIFY(entry.open(QIODevice::WriteOnly));
    // An entry with neither %u nor a MimeType line; registering again must still launch nothing.
    entry.write("[Desktop Entry]\nType=Application\nExec=/opt/zirpa/zirpa\n");
    entry.close();
    uri.registerScheme();
    QVERIFY(launcher.started.isEmpty());
    // The install's entry, which takes zirpa: links.
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nExec=/opt/zirpa/zirpa %u\n"
                "MimeType=x-scheme-handler/zirpa;\n");
    entry.close();
    uri.registerScheme();
    // Now xdg-mime is run once to make zirpa.desktop the handler for x-scheme-handler/zirpa.
    QCOMPARE(launcher.started,
             QStringList{QStringLiteral("xdg-mime default zirpa.desktop x-scheme-handler/zirpa")});
    // Unset at the end, so later tests see no override.
    qunsetenv("XDG_DATA_HOME");
}

QTEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
