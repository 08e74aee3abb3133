#include "app/ProgramStart.h"

#include "app/HandOffChannel.h"
#include "app/TForm1.h"
#include "app/TerminationWatcher.h"
#include "common/ProgramPaths.h"
#include "common/ZirpaError.h"
#include "common/ui/MessageBoxes.h"
#include "common/ui/Pictures.h"
#include "dialogs/MissedAlertsWindow.h"
#include "dialogs/TFalert.h"
#include "dialogs/TFtodo_varazslo.h"
#include "integration/DesktopNotifier.h"
#include "integration/ResumeWatcher.h"
#include "storage/Database.h"
#include "storage/TDM.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>

namespace {

enum ExitCode { kExitOk = 0, kExitNoDiary = 1, kExitDiaryUnusable = 2, kExitNoChannel = 3 };

constexpr char kNoAnswerText[] =
    "Zirpa is already running, but it did not answer. Try again in a moment.\n"
    "A Zirpa már fut, de nem válaszolt. Próbálja újra egy kis idő múlva!";

// A diary that exists but cannot be used: locked by another process, not a
// database, or damaged. The box names the reason the engine gave.
void showUnusableDiary(const ZirpaError& error)
{
    ShowErrorBox(QString::fromUtf8(kMissingDiaryText) + QStringLiteral("\n\n") + error.message());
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
