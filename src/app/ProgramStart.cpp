#include "app/ProgramStart.h"

#include "app/HandOffChannel.h"
#include "app/TerminationWatcher.h"
#include "common/Languages.h"
#include "common/ProgramPaths.h"
#include "common/ZirpaError.h"
#include "common/ui/MessageBoxes.h"
#include "storage/Settings.h"
#include "storage/TDM.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

enum ExitCode { kExitOk = 0, kExitNoDiary = 1, kExitDiaryUnusable = 2, kExitNoChannel = 3 };

// A diary that exists but cannot be used: locked by another process, not a
// database, or damaged. The box names the reason the engine gave.
void showUnusableDiary(const ZirpaError& error)
{
    ShowErrorBox(QString::fromUtf8(kMissingDiaryText) + QStringLiteral("\n\n") + error.message());
}

void startLanguages(TDM& dm, const QString& programFolder)
{
    Languages& languages = Languages::instance();
    languages.reset();
    languages.scanFolder(programFolder);
    languages.setLanguage(ReadSetting(dm, QStringLiteral("lang")).toInt());
}

} // namespace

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
    HandOffChannel channel(HandOffChannel::defaultSocketPath());
    const QString commandLine = CommandLineText();
    if (channel.sendToRunningCopy(commandLine))
        return kExitOk;
    if (!channel.listen()) {
        // Another copy started at the same moment and won the channel.
        return channel.sendToRunningCopy(commandLine) ? kExitOk : kExitNoChannel;
    }

    QApplication::setApplicationDisplayName(QStringLiteral("Zirpa"));
    TDM dm;
    try {
        dm.openMain(folder);
    } catch (const ZirpaError& error) {
        showUnusableDiary(error);
        return kExitDiaryUnusable;
    }
    try {
        startLanguages(dm, folder);
    } catch (const ZirpaError& error) {
        ShowErrorBox(error.message());
    }

    // Until the main window exists, a hand-off is only reported.
    QTextStream out(stdout);
    QObject::connect(&channel, &HandOffChannel::handOffReceived, &app, [&out](const QString& text) {
        out << "zirpa: hand-off received: \"" << text << "\"\n";
        out.flush();
    });

    TerminationWatcher termination;
    QObject::connect(&termination, &TerminationWatcher::terminationRequested, &app,
                     [] { QCoreApplication::quit(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [&dm] {
        try {
            dm.DB.flush();
        } catch (const ZirpaError&) {
        }
    });
    QApplication::setQuitOnLastWindowClosed(false);

    out << "zirpa: running from " << folder << "; waiting for hand-offs\n";
    out.flush();
    const int code = app.exec();
    dm.closeMain();
    return code;
}
