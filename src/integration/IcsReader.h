#pragma once

#include "integration/IcsReport.h"
#include "model/TodoRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// One event or to-do of a calendar file in Zirpa's terms, before it meets
// the diary: the row without id, creation moment, category id, series link
// and alert moment, which the import adds.
struct IcsEntry
{
    TodoRecord todo;        // uid holds the file's UID (null when it has none)
    QStringList categories; // the file's category names in order; the first one counts
    QString seriesUid;      // UID of the first to-do of its series (X-ZIRPA-SERIES)
    QVector<IcsNote> notes; // what could not be kept of it
};

enum class IcsReadStatus {
    Ok,
    NotCalendar,    // not an iCalendar text at all
    TooLarge,       // more than ics::kMaxInputBytes
    TooManyEntries, // more than ics::kMaxEntries events and to-dos
    EntryTooLong,   // an entry of more lines than the import reads in one
    Broken,         // begins as a calendar but cannot be read to its end (cut short)
};

struct IcsReadResult
{
    IcsReadStatus status = IcsReadStatus::Ok;
    QVector<IcsEntry> entries;
    QVector<IcsNote> notes; // of the file as a whole
};

// Reads the events and to-dos of an iCalendar text into the nearest Zirpa
// form. Writes nothing and never throws for any input; the work is bounded by
// the limits of ics:: and by Zirpa's own recurrence horizon. A recurring event
// of another program whose stored occurrence lies in the past starts at its
// current occurrence (Now() decides), as Zirpa keeps one pending occurrence.
[[nodiscard]] IcsReadResult ReadIcs(const QByteArray& data);
