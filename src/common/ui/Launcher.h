#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// What opening a command text comes to: start a program directly with its
// arguments (never through a shell), hand a document, folder or address to the
// desktop, or nothing when the target does not exist.
struct LaunchPlan
{
    enum class Kind { Nothing, StartProgram, OpenUrl };
    Kind kind = Kind::Nothing;
    QString program;
    QStringList arguments;
    QUrl url;
};

[[nodiscard]] LaunchPlan PlanLaunch(const QString& command);

// The system side of launching; tests install one that records.
class SystemLauncher
{
public:
    virtual ~SystemLauncher() = default;
    virtual bool startDetached(const QString& program, const QStringList& arguments);
    virtual bool openUrl(const QUrl& url);
};

[[nodiscard]] SystemLauncher& CurrentLauncher();

class ScopedLauncher
{
public:
    explicit ScopedLauncher(SystemLauncher& launcher);
    ~ScopedLauncher();
    ScopedLauncher(const ScopedLauncher&) = delete;
    ScopedLauncher& operator=(const ScopedLauncher&) = delete;

private:
    SystemLauncher* m_previous;
};

// Starts a program or opens a document, folder or web address; true when the
// system accepted the request.
bool RunProgramOrFile(const QString& command);

// Opens the desktop's own date and time settings; when no known tool is
// installed or none starts, an error box says so.
void OpenDateTimeSettings();
