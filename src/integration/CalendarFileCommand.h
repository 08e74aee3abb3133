#pragma once

#include "integration/IcsImport.h"

#include <QString>
#include <QStringList>

#include <functional>

class TDM;

// The iCalendar switches of the command line, for scripts and backups:
// "-export-ics FILE" writes every to-do to the file, "-import-ics FILE"
// reads one into the diary.
struct CalendarFileRequest
{
    enum class Kind { None, Export, Import };
    Kind kind = Kind::None;
    QString file; // absolute, so that the running copy finds it from its own folder
    QString error; // a switch without its file; the request is then not run

    [[nodiscard]] bool isRequest() const { return kind != Kind::None || !error.isEmpty(); }
    // The request as the argument list handed to a running copy.
    [[nodiscard]] QStringList arguments() const;
};

// The request the program's arguments (without the program itself) make;
// Kind::None when they name no iCalendar switch.
[[nodiscard]] CalendarFileRequest ReadCalendarFileRequest(const QStringList& arguments);

// What the request did: the exit code of the start that asked for it, the
// text for standard output (the import's report) and for standard error.
struct CalendarFileOutcome
{
    int exitCode = 0;
    QString output;
    QString errors;
};

// Runs the request on the open diary. An import asks confirmUpdate for each
// to-do the diary already has (no function: left as it is).
[[nodiscard]] CalendarFileOutcome RunCalendarFileRequest(
    TDM& dm, const CalendarFileRequest& request,
    const std::function<bool(const IcsExistingTodo&)>& confirmUpdate = {});

// Writes the to-dos (all of them for no ids) to the file through a temporary
// file, so that the file is replaced only by a whole calendar.
[[nodiscard]] IcsExportResult ExportIcsFile(TDM& dm, const QList<qint64>& ids,
                                            const QString& file, const IcsProgress& progress = {});

// The import's report as lines for the user: the counts, then each entry
// with what happened to it, then the notes of the file as a whole.
[[nodiscard]] QStringList CalendarImportReport(const IcsImportResult& result);
