/*
 * Turns the iCalendar command-line switches into a request and runs it on the diary, either as a
 * whole-file export or as an import. The result is an exit code plus texts for standard output and
 * standard error. ReadCalendarFileRequest parses the arguments, arguments() rebuilds the same
 * switches for another running copy, and RunCalendarFileRequest hands the request to exportAll or
 * importFile. Exit code 0 means done, 1 a failed export or import, and 2 a switch given without a
 * file.
 */
#include "integration/CalendarFileCommand.h"

#include "common/TextConstants.h"

#include <QDir>
#include <QSaveFile>

namespace {

const QString kExportSwitch = QStringLiteral("-export-ics");
const QString kImportSwitch = QStringLiteral("-import-ics");

enum ExitCode { kOk = 0, kFailed = 1, kUsage = 2 };

CalendarFileOutcome exportAll(TDM& dm, const QString& file)
{
    CalendarFileOutcome outcome;
    const IcsExportResult result = ExportIcsFile(dm, {}, file);
    if (!result.ok()) {
        outcome.exitCode = kFailed;
        outcome.errors = IcsExportErrorText(result);
        return outcome;
    }
    // The success text carries the written count and the path in the platform's separators.
    outcome.output = ConstText(u"SXZirpaCalendarFileExported",
                               {QString::number(result.written), QDir::toNativeSeparators(file)});
    return outcome;
}

CalendarFileOutcome importFile(TDM& dm, const QString& file,
                               const std::function<bool(const IcsExistingTodo&)>& confirmUpdate)
{
    CalendarFileOutcome outcome;
    IcsImportOptions options;
    options.confirmUpdate = confirmUpdate;
    const IcsImportResult result = ImportIcsFile(dm, file, options);
    if (!result.ok()) {
        outcome.exitCode = kFailed;
        outcome.errors = IcsImportErrorText(result);
        return outcome;
    }
    // The report's lines are joined into one text for standard output.
    outcome.output = CalendarImportReport(result).join(QLatin1Char('\n'));
    return outcome;
}

} // namespace

IcsExportResult ExportIcsFile(TDM& dm, const QList<qint64>& ids, const QString& file,
                              const IcsProgress& progress)
{
    QSaveFile out(file);
    IcsExportResult result;
    // A file that cannot be opened gives WriteFailed with Qt's error text before ExportIcs runs.
    if (!out.open(QIODevice::WriteOnly)) {
        result.status = IcsExportResult::Status::WriteFailed;
        result.error = out.errorString();
        return result;
    }
    result = ExportIcs(dm, ids, out, progress);
    // Only a whole calendar replaces the file; a cancelled one leaves it as it was.
    if (result.ok() && !out.commit()) {
        result.status = IcsExportResult::Status::WriteFailed;
        result.error = out.errorString();
    }
    return result;
}

QStringList CalendarFileRequest::arguments() const
{
    switch (kind) {
    case Kind::Export:
        return {kExportSwitch, file};
    case Kind::Import:
        return {kImportSwitch, file};
    case Kind::None:
        break;
    }
    return {};
}

CalendarFileRequest ReadCalendarFileRequest(const QStringList& arguments)
{
    CalendarFileRequest request;
    // Only the first iCalendar switch counts. Switches match case-insensitively, and every other
    // argument is passed over.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const bool isExport = argument.compare(kExportSwitch, Qt::CaseInsensitive) == 0;
        if (!isExport && argument.compare(kImportSwitch, Qt::CaseInsensitive) != 0)
            continue;
        // A switch at the end of the list, or one followed by an empty argument, gives an error
        // naming the switch as it was typed. For example, {"-IMPORT-ICS"} gives an error and
        // Kind::None.
        if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty()) {
            request.error = ConstText(u"SXZirpaCalendarFileNoName", {argument});
            return request;
        }
        request.kind = isExport ? CalendarFileRequest::Kind::Export : CalendarFileRequest::Kind::Import;
        // A relative name is resolved against the current folder; {"-export-ics", "out.ics"} gives
        // Export with out.ics's absolute path.
        request.file = QDir::current().absoluteFilePath(arguments.at(i + 1));
        return request;
    }
    return request;
}

CalendarFileOutcome RunCalendarFileRequest(
    TDM& dm, const CalendarFileRequest& request,
    const std::function<bool(const IcsExistingTodo&)>& confirmUpdate)
{
    // A usage error goes to standard error with exit code 2, and nothing is run.
    if (!request.error.isEmpty())
        return {kUsage, {}, request.error};
    switch (request.kind) {
    case CalendarFileRequest::Kind::Export:
        return exportAll(dm, request.file);
    case CalendarFileRequest::Kind::Import:
        return importFile(dm, request.file, confirmUpdate);
    case CalendarFileRequest::Kind::None:
        break;
    }
    // Kind::None gives exit code 0 and no text.
    return {};
}

QStringList CalendarImportReport(const IcsImportResult& result)
{
    QStringList lines{ConstText(u"SXZirpaCalendarFileImported",
                                {QString::number(result.added), QString::number(result.updated),
                                 QString::number(result.skipped)})};
    // Each entry starts after a blank line with its description, followed by its own lines
    // indented two spaces. One entry with two lines makes a five-line list.
    for (const IcsEntryReport& entry : result.entries) {
        lines << QString();
        lines << entry.leiras;
        for (const QString& line : entry.lines())
            lines << QStringLiteral("  ") + line;
    }
    const QStringList fileNotes = IcsNoteTexts(result.notes);
    // The file's notes follow, after a blank line, only when there are any.
    if (!fileNotes.isEmpty())
        lines << QString() << fileNotes;
    return lines;
}
