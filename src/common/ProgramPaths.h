#pragma once

#include <QString>
#include <QStringList>

// The folder holding zirpa.abs, the language files, help and sounds, ending in
// "/": $ZIRPA_HOME when set, otherwise the executable's own folder.
[[nodiscard]] QString ProgramFolder();

// The first ten arguments after the program's path, empty ones skipped,
// joined by single blanks.
[[nodiscard]] QString CommandLineText(const QStringList& arguments);
[[nodiscard]] QString CommandLineText();

// True when one of the first ten arguments equals the text exactly.
[[nodiscard]] bool HasSwitch(const QStringList& arguments, const QString& text);
[[nodiscard]] bool HasSwitch(const QString& text);

// Number of running processes whose executable file name equals the name
// exactly (the calling process included), read from /proc.
[[nodiscard]] int RunningProcessCount(const QString& fileName, const QString& procRoot = "/proc");

[[nodiscard]] QString DesktopFolder();

// Where a file dialog starts browsing: the desktop folder when it exists, else
// the home folder, else an empty text (the dialog's own choice). A folder that
// does not exist would make the dialog open its parent and put the missing
// name into the file-name box.
[[nodiscard]] QString ExistingBrowseFolder();

// The XDG autostart folder; raises SSajatunitNoStartupFolder when it cannot be
// had. The folder is created when missing.
[[nodiscard]] QString StartupFolder();

// Writes a desktop entry "fileName" in the folder that starts the target with
// the arguments, in the target's folder.
void CreateShortcut(const QString& target, const QString& arguments, const QString& folder,
                    const QString& fileName);

// The same entry as text, as CreateShortcut writes it.
[[nodiscard]] QString ShortcutEntryText(const QString& target, const QString& arguments);
