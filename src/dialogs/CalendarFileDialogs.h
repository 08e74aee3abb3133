#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QPlainTextEdit;
struct IcsExistingTodo;
class TDM;

// Writes the to-dos with the ids (all of them when empty) to an iCalendar file
// the user chooses, with a progress bar that can cancel; a failure is shown.
void ExportCalendarFileWithDialogs(QWidget* parent, TDM& dm, const QList<qint64>& ids);

// Reads an iCalendar file the user chooses into the diary, with a progress bar,
// a question for each to-do the diary already has, and the report at the end;
// true when the diary changed.
bool ImportCalendarFileWithDialogs(QWidget* parent, TDM& dm);

// Asks whether a to-do the diary already has takes the file's version.
[[nodiscard]] bool AskToReplaceExisting(const IcsExistingTodo& existing);

// The import's report: what came in and what could not be kept, to read and copy.
class CalendarImportReportWindow : public QDialog
{
    Q_OBJECT

public:
    CalendarImportReportWindow(const QStringList& lines, QWidget* parent = nullptr);

    QPlainTextEdit* Mjelentes = nullptr;
};
