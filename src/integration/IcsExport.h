#pragma once

#include <QList>
#include <QString>

#include <functional>

class QIODevice;
class TDM;

// Called after each written entry with the count so far and the total; a
// false answer cancels. The caller's progress bar and its Cancel button.
using IcsProgress = std::function<bool(int done, int total)>;

struct IcsExportResult
{
    enum class Status {
        Written,
        Cancelled,   // the progress callback said stop
        ReadFailed,  // the diary could not be read (error holds the message)
        WriteFailed, // the device refused the text (error holds its message)
    };
    Status status = Status::Written;
    int written = 0; // entries written
    QString error;
    [[nodiscard]] bool ok() const { return status == Status::Written; }
};

// Writes the to-dos with the given ids (all of them for an empty list) as an
// iCalendar text (RFC 5545) to the open device, in id order: kind 0 as a
// VEVENT, the other kinds as VTODOs, local times floating (see IcsFormat.h).
// Reads the diary and never writes to it: a row without uid gets a UID made
// of its id and creation moment, the same at every export. Sounds and
// programs to run stay in the diary. Unless the result is ok() the device
// holds an unfinished calendar: write through a QSaveFile and commit only then.
[[nodiscard]] IcsExportResult ExportIcs(TDM& dm, const QList<qint64>& ids, QIODevice& out,
                                        const IcsProgress& progress = {});

// The message for a result that is not ok(), in the current language;
// empty for a cancelled export, which needs none.
[[nodiscard]] QString IcsExportErrorText(const IcsExportResult& result);
