/*
 * Handles the program's version and its updates. VerzioInteger turns the "d.dd" version text into
 * a number. CheckDatabaseVersion compares that number with the diary's stored reg_ver.
 * CheckForUpdate posts the same number to the server and waits for the reply in a local event
 * loop. When the server reports a new version, the changes are shown in TFujdonsag. SetupTable
 * must be set before a version check.
 */
#include "integration/TFrissit.h"

#include "common/TextConstants.h"
#include "common/ui/Launcher.h"
#include "common/ui/MessageBoxes.h"
#include "integration/TFujdonsag.h"
#include "integration/UpdateReply.h"
#include "storage/Database.h"
#include "storage/Settings.h"
#include "storage/TableCursor.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>

int ParseVersionNumber(const QString& version)
{
    // The second character is the separator and is not looked at.
    if (version.size() != 4)
        return -1;
    const QChar major = version[0];
    const QString minor = version.mid(2);
    // Digits above '9' are refused because isDigit also accepts other scripts' digits, whose code
    // values would break the arithmetic below; "1.10" gives 100 + 10 = 110.
    if (!major.isDigit() || major.unicode() > u'9' || !minor[0].isDigit() || !minor[1].isDigit() ||
        minor[0].unicode() > u'9' || minor[1].unicode() > u'9')
        return -1;
    return (major.unicode() - u'0') * 100 + minor.toInt();
}

int TFrissit::VerzioInteger() const
{
    const int value = ParseVersionNumber(Verzio);
    if (value < 0) {
        ShowErrorBox(ConstText(u"STFrissitWrongVersion"));
        // With 0, CheckDatabaseVersion returns at once for any diary whose reg_ver is 0 or more.
        return 0;
    }
    return value;
}

void TFrissit::CheckDatabaseVersion()
{
    const int programVersion = VerzioInteger();
    const int diaryVersion = ReadInt(*SetupTable, SettingKey::reg_ver);
    if (diaryVersion >= programVersion)
        return;
    bool repair = false;
    if (OnNeedChangeDB)
        OnNeedChangeDB(diaryVersion, programVersion, repair);
    // The new version is recorded whatever the handler answered, so a later start with the same
    // program does not raise it again.
    WriteSetting(*SetupTable, SettingKey::reg_ver, programVersion);
    if (repair && DB) {
        SetupTable->close();
        DB->repairInPlace();
        SetupTable->open();
    }
}

void TFrissit::NotifyDatabaseConversion()
{
    // The flag lives in the object, so the notice shows once only while the same TFrissit is used.
    if (m_conversionNoticeShown)
        return;
    m_conversionNoticeShown = true;
    ShowInfoBox(ConstText(u"STFrissitNeedRepair"));
}

bool TFrissit::CheckForUpdate()
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(Url_check)};
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(TimeoutMs);
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("ver"), QString::number(VerzioInteger()));
    QNetworkReply* answer = network.post(request, form.toString(QUrl::FullyEncoded).toUtf8());
    // The start waits for the reply, a few seconds at most.
    QEventLoop wait;
    QObject::connect(answer, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    // The extra 500 ms leaves the reply's own transfer timeout to end it first; this timer ends
    // the wait only if nothing else does.
    QTimer::singleShot(TimeoutMs + 500, &wait, &QEventLoop::quit);
    wait.exec();
    UpdateReply reply;
    // A reply that did not finish in time or that failed leaves reply as it was constructed.
    if (answer->isFinished() && answer->error() == QNetworkReply::NoError)
        reply = ReadUpdateReply(answer->read(kMaxUpdateReplyBytes + 1));
    // Abort ends a request that was still running when the timer ended the wait.
    answer->abort();
    answer->deleteLater();

    switch (reply.kind) {
    case UpdateReply::Kind::NoConnection:
        if (!Silent)
            ShowWarningBox(ConstText(u"STFrissitNoConnection"));
        return false;
    case UpdateReply::Kind::CommunicationError:
        if (!Silent)
            ShowWarningBox(ConstText(u"STFrissitCommunicationError"));
        return false;
    case UpdateReply::Kind::UpToDate:
        if (!Silent)
            ShowInfoBox(ConstText(u"STFrissitNewest"));
        return false;
    case UpdateReply::Kind::NewVersion:
        break;
    }
    TFujdonsag offer(reply.changes, Sugo_cid);
    if (offer.exec() != TFujdonsag::kDownload)
        return false;
    if (!ExeName.isEmpty() && !ProgramFolder.isEmpty()) {
        // A copy of the program that runs now; a failure does not stop the download.
        const QString program = QDir(ProgramFolder).filePath(ExeName);
        const QString copy = program + QStringLiteral("_regi");
        // The old copy is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(copy);
        QFile::copy(program, copy);
    }
    CurrentLauncher().openUrl(QUrl(Url_download));
    return true;
}
