#include "app/ProgramStart.h"

#include "app/HandOffChannel.h"
#include "app/TForm1.h"
#include "app/TerminationWatcher.h"
#include "common/Languages.h"
#include "common/ProgramPaths.h"
#include "common/TextConstants.h"
#include "common/ZirpaError.h"
#include "common/ui/MessageBoxes.h"
#include "common/ui/Pictures.h"
#include "dialogs/MissedAlertsWindow.h"
#include "dialogs/TFalert.h"
#include "dialogs/TFtodo_varazslo.h"
#include "integration/CalendarFileCommand.h"
#include "integration/DesktopNotifier.h"
#include "integration/ResumeWatcher.h"
#include "storage/Database.h"
#include "storage/SchemaUpgrade.h"
#include "storage/Settings.h"
#include "storage/TDM.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QTextStream>

namespace {

enum ExitCode {
    kExitOk = 0,
    kExitNoDiary = 1,
    kExitDiaryUnusable = 2,
    kExitNoChannel = 3,
    kExitUsage = 4
};

constexpr char kNoAnswerText[] =
    "Zirpa is already running, but it did not answer. Try again in a moment.\n"
    "A Zirpa már fut, de nem válaszolt. Próbálja újra egy kis idő múlva!";

// A diary that exists but cannot be used: locked by another process, not a
// database, or damaged. The box names the reason the engine gave.
QString unusableDiaryText(const ZirpaError& error)
{
    return QString::fromUtf8(kMissingDiaryText) + QStringLiteral("\n\n") + error.message();
}

void showUnusableDiary(const ZirpaError& error)
{
    ShowErrorBox(unusableDiaryText(error));
}

int printed(const HandOffReply& outcome)
{
    if (!outcome.output.isEmpty())
        QTextStream(stdout) << outcome.output << Qt::endl;
    if (!outcome.errors.isEmpty())
        QTextStream(stderr) << outcome.errors << Qt::endl;
    return outcome.exitCode;
}

// The iCalendar request on the diary, by this start itself: no window, no
// hand-off channel; to-dos the diary already has are left as they are, as
// there is nobody to ask.
HandOffReply runCalendarFileRequestHere(const QString& folder, const CalendarFileRequest& request)
{
    if (Database::isLockedElsewhere(folder + QStringLiteral("zirpa.abs")))
        return {kExitNoChannel, {}, QString::fromUtf8(kNoAnswerText)};
    TDM dm;
    try {
        dm.openMain(folder);
        Languages::instance().scanFolder(folder);
        Languages::instance().setLanguage(ReadInt(dm, SettingKey::lang));
        if (ReadInt(dm, SettingKey::reg_ver) < kDiaryVersion)
            return {kExitDiaryUnusable, {}, ConstText(u"SXZirpaCalendarFileOldDiary")};
    } catch (const ZirpaError& error) {
        return {kExitDiaryUnusable, {}, unusableDiaryText(error)};
    }
    const CalendarFileOutcome outcome = RunCalendarFileRequest(dm, request);
    return {outcome.exitCode, outcome.output, outcome.errors};
}

// "-export-ics FILE" and "-import-ics FILE": the running copy does the work
// when there is one, this start otherwise; the outcome is printed and is the
// exit code, for scripts.
int runCalendarFileCommand(const HandOffChannel& channel, const QString& folder,
                           const CalendarFileRequest& request)
{
    if (!request.error.isEmpty())
        return printed({kExitUsage, {}, request.error});
    if (const std::optional<HandOffReply> reply = channel.sendRequestToRunningCopy(request.arguments()))
        return printed(*reply);
    return printed(runCalendarFileRequestHere(folder, request));
}

} // namespace

bool OpenDiaryOrExplain(TForm1& form)
{
    try {
        form.openDatabases();
        return true;
    } catch (const ZirpaError& error) {
        showUnusableDiary(error);
        return false;
    }
}

bool CheckDiaryFile(const QString& programFolder)
{
    if (QFileInfo::exists(programFolder + QStringLiteral("zirpa.abs")))
        return true;
    ShowErrorBox(QString::fromUtf8(kMissingDiaryText));
    return false;
}

int RunZirpa(QApplication& app)
{
    const QString folder = ProgramFolder();
    if (!CheckDiaryFile(folder))
        return kExitNoDiary;

    // A later start hands its command line to the running copy and ends.
    QString socketPath;
    try {
        socketPath = HandOffChannel::defaultSocketPath();
    } catch (const ZirpaError& error) {
        ShowErrorBox(error.message()); // names the folder that is not safe
        return kExitNoChannel;
    }
    HandOffChannel channel(socketPath);
    const CalendarFileRequest calendarFile =
        ReadCalendarFileRequest(QCoreApplication::arguments().mid(1));
    if (calendarFile.isRequest())
        return runCalendarFileCommand(channel, folder, calendarFile);
    const QString commandLine = CommandLineText();
    if (channel.sendToRunningCopy(commandLine))
        return kExitOk;
    const QString diary = folder + QStringLiteral("zirpa.abs");
    if (!channel.listen([&diary] { return Database::isLockedElsewhere(diary); })) {
        // Another copy started at the same moment and won the channel, or a
        // running copy is too busy to answer.
        if (channel.sendToRunningCopy(commandLine))
            return kExitOk;
        ShowErrorBox(QString::fromUtf8(kNoAnswerText));
        return kExitNoChannel;
    }
    // A box during the start runs the event loop: later starts are answered,
    // their command lines wait for the window.
    channel.holdHandOffs();

    QApplication::setApplicationName(QStringLiteral("Zirpa"));
    QApplication::setWindowIcon(Pictures::programIcon()); // every window and dialog
    QApplication::setQuitOnLastWindowClosed(false); // the program lives on in the tray
    TDM dm;
    TForm1 form(dm, folder);
    if (!OpenDiaryOrExplain(form))
        return kExitDiaryUnusable;
    TFtodo_varazslo wizard(dm);
    form.setWizard(&wizard);
    // Declared before the windows that keep a pointer to it.
    DesktopNotifier notifier(dm);
    TFalert alert(dm);
    alert.afterAnswer = [&form](qint64 selectId) {
        form.RefreshNextAlert();
        form.RefreshCurrentView();
        form.selectInList(selectId);
    };
    alert.visibilityChanged = [&form](bool shown) { form.setAlertWindowVisible(shown); };
    form.setAlertHandler([&alert](qint64 id) { alert.showModalFor(id); });
    alert.setNotifier(&notifier);
    MissedAlertsWindow missed(dm);
    missed.setNotifier(&notifier);
    missed.afterAnswer = alert.afterAnswer;
    missed.visibilityChanged = alert.visibilityChanged;
    form.setMissedAlertsHandler([&missed](const QVector<qint64>& ids) { missed.showModalFor(ids); });
    form.setAlertWithdrawal([&alert] { alert.withdraw(); });
    ResumeWatcher resumeWatcher;
    QObject::connect(&resumeWatcher, &ResumeWatcher::resumed, &form, &TForm1::noticeClockJump);
    form.runStartSequence();

    QObject::connect(&channel, &HandOffChannel::handOffReceived, &form, &TForm1::receiveHandOff);
    channel.requestHandler = [&form](const QStringList& arguments, const HandOffChannel::Reply& reply) {
        form.receiveRequest(arguments, reply);
    };
    channel.releaseHeldHandOffs();
    QObject::connect(&form, &TForm1::programEnded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    TerminationWatcher termination;
    QObject::connect(&termination, &TerminationWatcher::terminationRequested, &form, [&form] {
        form.endSession();
        // A modal window (the alert, a question) runs its own loop: end it, or
        // the program would wait for an answer nobody will give.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
                dialog->done(QDialog::Rejected);
        }
        QCoreApplication::quit();
    });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form] { form.endSession(); });

    const bool hidden = HasSwitch(QStringLiteral("-min")) || form.uri1.accepts(commandLine);
    form.showAtStart(hidden);
    const int code = app.exec();
    return code;
}
