/*
 * Runs iCalendar export and import behind file dialogs, a delayed progress bar and result boxes.
 * Each run builds a WorkProgress inside an inner block, so its dialog is gone before any result
 * box appears. The progress callback passes progress and cancellation to the export or import, and
 * during import the replace question hides the bar first. A finished import is listed in a
 * CalendarImportReportWindow.
 */
#include "dialogs/CalendarFileDialogs.h"

#include "common/TextConstants.h"
#include "common/ui/MessageBoxes.h"
#include "common/ui/Prompter.h"
#include "integration/CalendarFileCommand.h"
#include "integration/IcsExport.h"
#include "integration/IcsImport.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QVBoxLayout>

#include <limits>

namespace {

// A progress bar that shows only when the work takes a while; its Cancel
// button stops the work.
class WorkProgress
{
public:
    // The range is 0 to 0 until the first callback sets a real maximum.
    WorkProgress(QWidget* parent, const QString& label) : m_dialog(label, QString(), 0, 0, parent)
    {
        // Qt's own word for Cancel, in the language its translations give.
        m_dialog.setCancelButtonText(QCoreApplication::translate("QPlatformTheme", "Cancel"));
        m_dialog.setWindowModality(Qt::WindowModal);
        // Shown by callback() only: the dialog's own timer would also show it
        // over a question.
        m_dialog.setMinimumDuration(std::numeric_limits<int>::max());
        // Without these, reaching the maximum would hide and reset the dialog, and the reset would
        // clear wasCanceled().
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_clock.start();
    }
    // Asks whether to replace a to-do with the progress bar out of the way.
    bool askAside(const IcsExistingTodo& existing)
    {
        m_dialog.hide();
        // The callback shows the bar again at its next call, once 400 ms have passed since the
        // start.
        return AskToReplaceExisting(existing);
    }
    IcsProgress callback()
    {
        return [this](int done, int total) {
            if (!m_dialog.isVisible() && m_clock.elapsed() >= kShowAfterMs)
                m_dialog.show(); // only work that takes a while shows it
            // A total of 0 becomes 1, so the bar never turns into a busy indicator; done is
            // clamped to it, so 5 of 0 shows as 1 of 1.
            m_dialog.setMaximum(std::max(total, 1));
            m_dialog.setValue(std::min(done, std::max(total, 1)));
            // False tells the export or import to stop.
            return !m_dialog.wasCanceled();
        };
    }

private:
    static constexpr qint64 kShowAfterMs = 400;
    QProgressDialog m_dialog;
    QElapsedTimer m_clock;
};

QString calendarFolder()
{
    return QDir::homePath();
}

} // namespace

bool AskToReplaceExisting(const IcsExistingTodo& existing)
{
    return AskYesNo(IcsUpdateQuestion(existing));
}

void ExportCalendarFileWithDialogs(QWidget* parent, TDM& dm, const QList<qint64>& ids)
{
    // The menu text without its "..." titles the dialog, which starts at zirpa.ics in the home
    // folder.
    QString file = CurrentPrompter().saveFileName(
        parent, ConstText(u"SXZirpaCalendarFileExportMenu").remove(QStringLiteral("...")),
        calendarFolder() + QStringLiteral("/zirpa.ics"), ConstText(u"SXZirpaCalendarFileFilter"));
    if (file.isEmpty())
        return;
    // "plan" becomes "plan.ics"; "Plan.ICS" is kept as it is.
    if (!file.endsWith(QStringLiteral(".ics"), Qt::CaseInsensitive))
        file += QStringLiteral(".ics");
    IcsExportResult result;
    {
        WorkProgress progress(parent, ConstText(u"SXZirpaCalendarFileExporting"));
        result = ExportIcsFile(dm, ids, file, progress.callback());
    }
    // When the error text is empty, nothing is shown.
    if (result.ok())
        ShowInfoBox(ConstText(u"SXZirpaCalendarFileExported",
                              {QString::number(result.written), QDir::toNativeSeparators(file)}));
    else if (const QString message = IcsExportErrorText(result); !message.isEmpty())
        ShowErrorBox(message);
}

bool ImportCalendarFileWithDialogs(QWidget* parent, TDM& dm)
{
    const QString file = CurrentPrompter().openFileName(
        parent, ConstText(u"SXZirpaCalendarFileImportMenu").remove(QStringLiteral("...")),
        calendarFolder(), ConstText(u"SXZirpaCalendarFileFilter"));
    if (file.isEmpty())
        return false;
    IcsImportResult result;
    {
        WorkProgress progress(parent, ConstText(u"SXZirpaCalendarFileImporting"));
        IcsImportOptions options;
        options.progress = progress.callback();
        // Captures progress by reference, which is valid only while ImportIcsFile runs inside this
        // block.
        options.confirmUpdate = [&progress](const IcsExistingTodo& existing) {
            return progress.askAside(existing);
        };
        result = ImportIcsFile(dm, file, options);
    }
    // A cancelled import shows no box.
    if (result.status == IcsImportResult::Status::Cancelled)
        return false;
    if (!result.ok()) {
        ShowErrorBox(IcsImportErrorText(result));
        return false;
    }
    CalendarImportReportWindow report(CalendarImportReport(result), parent);
    report.exec();
    // Only added or updated to-dos count as a change to the diary.
    return result.added + result.updated > 0;
}

CalendarImportReportWindow::CalendarImportReportWindow(const QStringList& lines, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CalendarImportReportWindow"));
    setWindowTitle(ConstText(u"SXZirpaCalendarFileReportTitle"));
    auto* layout = new QVBoxLayout(this);
    Mjelentes = new QPlainTextEdit(this);
    Mjelentes->setObjectName(QStringLiteral("Mjelentes"));
    Mjelentes->setReadOnly(true);
    Mjelentes->setPlainText(lines.join(QLatin1Char('\n')));
    layout->addWidget(Mjelentes);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so it ends the dialog through reject().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(640, 420);
}
