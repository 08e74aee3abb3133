#pragma once

#include "integration/IcsExport.h"
#include "integration/IcsReport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class TDM;

// A to-do of the diary that has the UID of an entry being imported.
struct IcsExistingTodo
{
    qint64 id = -1;
    QString uid;
    QString storedLeiras; // the diary's description
    QString fileLeiras;   // the file's
};
// "The to-do ... is already in the diary. Replace it ...?" in the current language.
[[nodiscard]] QString IcsUpdateQuestion(const IcsExistingTodo& existing);

struct IcsImportOptions
{
    // Asked for every entry whose UID the diary already has: true replaces the
    // stored to-do with the file's version, false leaves it as it is (so does
    // no function). It may show a box: the transaction that is open meanwhile
    // holds the program's other writers until the import ends.
    std::function<bool(const IcsExistingTodo&)> confirmUpdate;
    IcsProgress progress; // once per entry; false cancels the whole import
};

// What happened to one entry of the file.
struct IcsEntryReport
{
    QString uid;
    QString leiras;
    qint64 todoId = -1;                       // the row added, updated or left
    IcsNoteKind outcome = IcsNoteKind::Added; // Added, Updated or Skipped
    QVector<IcsNote> notes;                   // what could not be kept
    // The outcome's line and the notes' lines, in the current language.
    [[nodiscard]] QStringList lines() const;
};

struct IcsImportResult
{
    enum class Status {
        Imported,
        FileUnreadable, // error holds the file name
        NotCalendar,
        TooLarge,
        TooManyEntries,
        EntryTooLong,
        Broken,
        Cancelled,
        StorageFailed, // error holds the storage's message
    };
    Status status = Status::Imported;
    int added = 0;
    int updated = 0;
    int skipped = 0;
    QVector<IcsEntryReport> entries; // in the file's order
    QVector<IcsNote> notes;          // of the file as a whole
    QString error;
    [[nodiscard]] bool ok() const { return status == Status::Imported; }
};

// Imports the events and to-dos of an iCalendar text (see ReadIcs for the
// mapping) in one transaction: a file that cannot be read to its end, a
// cancel or a storage error leaves the diary exactly as it was. Rows go
// through the shared record writer with a new creation moment, their
// alert_next from ComputeAlertNext; a category the diary lacks is created.
// Never throws. The caller refreshes the next alert and the views afterwards.
[[nodiscard]] IcsImportResult ImportIcs(TDM& dm, const QByteArray& data,
                                        const IcsImportOptions& options = {});
// The same for a file; one larger than the import takes is not read at all.
[[nodiscard]] IcsImportResult ImportIcsFile(TDM& dm, const QString& fileName,
                                            const IcsImportOptions& options = {});

// The message for a result that is not ok(), in the current language.
[[nodiscard]] QString IcsImportErrorText(const IcsImportResult& result);
