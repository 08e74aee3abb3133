/*
 * Turns a command text into a plan, either starting a program with arguments or opening an address
 * or file with the desktop, and carries it out through the current launcher. The current launcher
 * is a process-wide pointer to a default SystemLauncher; a ScopedLauncher replaces it for its
 * lifetime and restores the previous one when destroyed, so nested scopes must end in reverse
 * order. OpenDateTimeSettings starts its desktop tools through the same launcher.
 */
#include "common/ui/Launcher.h"

#include "common/TextConstants.h"
#include "common/TextUtil.h"
#include "common/ui/MessageBoxes.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

SystemLauncher*& installedLauncher()
{
    static SystemLauncher system;
    static SystemLauncher* current = &system;
    return current;
}

QString unquoted(QString path)
{
    path = path.trimmed();
    // Only a pair of quotes around the whole path is taken off; a lone quote stays.
    if (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"'))
        path = path.mid(1, path.size() - 2);
    return path;
}

bool isExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

bool looksLikeAddress(const QString& text)
{
    // A scheme of two or more letters keeps "C:\..." from passing as an address.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

bool mentionsWindowsProgram(const QString& command)
{
    return command.contains(u".exe", Qt::CaseInsensitive) ||
           command.contains(u".com", Qt::CaseInsensitive) ||
           command.contains(u".bat", Qt::CaseInsensitive);
}

LaunchPlan startPlan(const QString& program, const QString& parameters)
{
    LaunchPlan plan;
    plan.kind = LaunchPlan::Kind::StartProgram;
    plan.program = program;
    // splitCommand reads a quoted part as one argument and drops its quotes: a "b c" gives a and b
    // c.
    plan.arguments = QProcess::splitCommand(parameters);
    return plan;
}

LaunchPlan openPlan(const QUrl& url)
{
    LaunchPlan plan;
    plan.kind = LaunchPlan::Kind::OpenUrl;
    plan.url = url;
    return plan;
}

} // namespace

LaunchPlan PlanLaunch(const QString& command)
{
    const ProgramCommand split = SplitProgramCommand(command);
    const QString file = unquoted(split.file);
    if (file.isEmpty())
        return {};
    if (isExecutableFile(file))
        return startPlan(file, split.parameters);

    // A Linux program has no extension to split at: take the longest leading
    // part, ending before a blank, that names an executable file. A command
    // that names a Windows program keeps the split rule above alone.
    if (split.parameters.isEmpty() && !mentionsWindowsProgram(command)) {
        // lastIndexOf walks the blanks from the end, so the longest part is tried first: for
        // "/opt/app/run -v f", "/opt/app/run -v" is tried, then "/opt/app/run", which starts with
        // "-v f". A blank at index 0 would leave an empty part, so the loop stops before it.
        for (qsizetype blank = command.lastIndexOf(u' '); blank > 0;
             blank = command.lastIndexOf(u' ', blank - 1)) {
            const QString candidate = unquoted(command.left(blank));
            if (isExecutableFile(candidate))
                return startPlan(candidate, command.mid(blank + 1));
        }
    }

    // Addresses are checked before files, so a text with a scheme is never looked up on disk.
    if (looksLikeAddress(file))
        return openPlan(QUrl(file));
    // An existing file, executable or not, opens with the desktop's handler under its absolute
    // path.
    if (QFileInfo::exists(file))
        return openPlan(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    return {};
}

bool SystemLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool SystemLauncher::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

SystemLauncher& CurrentLauncher()
{
    return *installedLauncher();
}

// The previous launcher is saved before the new one goes in, so the destructor puts back exactly
// what was there.
ScopedLauncher::ScopedLauncher(SystemLauncher& launcher) : m_previous(installedLauncher())
{
    installedLauncher() = &launcher;
}

ScopedLauncher::~ScopedLauncher()
{
    installedLauncher() = m_previous;
}

bool RunProgramOrFile(const QString& command)
{
    const LaunchPlan plan = PlanLaunch(command);
    switch (plan.kind) {
    case LaunchPlan::Kind::StartProgram:
        return CurrentLauncher().startDetached(plan.program, plan.arguments);
    case LaunchPlan::Kind::OpenUrl:
        return CurrentLauncher().openUrl(plan.url);
    // An empty or unrecognised command gives this plan and ends in false.
    case LaunchPlan::Kind::Nothing:
        break;
    }
    return false;
}

void OpenDateTimeSettings()
{
    // The desktops' own tools, tried in this order.
    static const QList<QStringList> tools = {
        {QStringLiteral("gnome-control-center"), QStringLiteral("datetime")},
        {QStringLiteral("systemsettings"), QStringLiteral("kcm_clock")},
        {QStringLiteral("systemsettings5"), QStringLiteral("clock")},
        {QStringLiteral("xfce4-datetime-settings")},
        {QStringLiteral("mate-time-admin")},
        {QStringLiteral("cinnamon-settings"), QStringLiteral("calendar")},
        {QStringLiteral("lxqt-config-datetime")},
        {QStringLiteral("time-admin")},
    };
    // A tool that is installed but will not start gives way to the next one.
    for (const QStringList& tool : tools) {
        // findExecutable searches PATH; a tool not found there is skipped.
        const QString program = QStandardPaths::findExecutable(tool.first());
        if (!program.isEmpty() && CurrentLauncher().startDetached(program, tool.mid(1)))
            return;
    }
    ShowErrorBox(ConstText(u"SXZirpaNoDateTimeTool"));
}
