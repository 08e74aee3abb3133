/*
 * Finds the program's folders, reads its command line, counts its running copies through /proc and
 * writes desktop entries for shortcuts and autostart. The command-line helpers share
 * firstArguments, so every one of them sees only the ten arguments after the program's path.
 * ShortcutEntryText builds the text that CreateShortcut saves, with the target quoted by
 * desktop-entry rules. StartupFolder and CreateShortcut raise ZirpaError when they fail.
 */
#include "common/ProgramPaths.h"

#include "common/TextConstants.h"
#include "common/ZirpaError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr int kMaxArguments = 10;

QStringList firstArguments(const QStringList& arguments)
{
    // arguments[0] is the program itself.
    return arguments.mid(1, kMaxArguments);
}

// Quoting of one Exec= argument by the desktop entry rules.
QString quoteExecArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument is quoted, or it would vanish from the Exec line.
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument)
        needsQuotes = needsQuotes || reserved.contains(c);
    QString escaped = argument;
    // A percent sign starts a field code in Exec, so it is doubled whether or not quotes follow:
    // "50%" becomes "50%%".
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (!needsQuotes)
        return escaped;
    QString quoted;
    for (const QChar c : escaped) {
        // Inside quotes these four characters still mean something and take a backslash: a$b
        // becomes "a\$b", while /opt/my app/zirpa just becomes "/opt/my app/zirpa".
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return u'"' + quoted + u'"';
}

} // namespace

QString ProgramFolder()
{
    QString folder = qEnvironmentVariable("ZIRPA_HOME");
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    // cleanPath drops a trailing slash, so one is put back below; a root folder stays "/" because
    // it already ends in one.
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString CommandLineText(const QStringList& arguments)
{
    QStringList kept;
    // Empty arguments are skipped only after the ten are taken, so they still count toward the
    // ten: ["zirpa", "", "-x"] gives "-x".
    for (const QString& a : firstArguments(arguments)) {
        if (!a.isEmpty())
            kept << a;
    }
    return kept.join(u' ');
}

QString CommandLineText()
{
    return CommandLineText(QCoreApplication::arguments());
}

bool HasSwitch(const QStringList& arguments, const QString& text)
{
    return firstArguments(arguments).contains(text, Qt::CaseSensitive);
}

bool HasSwitch(const QString& text)
{
    return HasSwitch(QCoreApplication::arguments(), text);
}

int RunningProcessCount(const QString& fileName, const QString& procRoot)
{
    int count = 0;
    const QDir proc(procRoot);
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : entries) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        if (!numeric)
            continue;
        // The link target names the executable; processes of other users may
        // not reveal it, and those do not count.
        const QString exe = QFileInfo(proc.filePath(pid + QStringLiteral("/exe"))).symLinkTarget();
        if (exe.isEmpty())
            continue;
        QString name = QFileInfo(exe).fileName();
        // The kernel adds " (deleted)" to the link target when a running executable was replaced
        // or removed; without stripping it such a process would not count.
        name.remove(QStringLiteral(" (deleted)"));
        if (name == fileName)
            ++count;
    }
    return count;
}

QString DesktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString ExistingBrowseFolder()
{
    for (const QString& folder : {DesktopFolder(), QDir::homePath()}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return {};
}

QString StartupFolder()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        throw ZirpaError(ConstText(u"SSajatunitNoStartupFolder"));
    const QString folder = config + QStringLiteral("/autostart");
    if (!QDir().mkpath(folder))
        throw ZirpaError(ConstText(u"SSajatunitNoStartupFolder"));
    return folder;
}

QString ShortcutEntryText(const QString& target, const QString& arguments)
{
    QString exec = quoteExecArgument(target);
    if (!arguments.isEmpty())
        exec += u' ' + arguments;
    // The two-argument arg fills %1 and %2 in one pass, so a percent sign already in the Exec text
    // or the folder is not read as a further placeholder.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Zirpa\n"
                          "Exec=%1\n"
                          "Path=%2\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(exec, QFileInfo(target).absolutePath());
}

void CreateShortcut(const QString& target, const QString& arguments, const QString& folder,
                    const QString& fileName)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing entry as it was.
    QSaveFile file(QDir(folder).filePath(fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw ZirpaError(file.errorString());
    file.write(ShortcutEntryText(target, arguments).toUtf8());
    if (!file.commit())
        throw ZirpaError(file.errorString());
}
