/*
 * Imports an iCalendar text into the diary: ReadIcs turns the bytes into entries and notes, and
 * only a clean read goes on. ImportIcs runs one long transaction over Ttodoimport and hands each
 * entry, in file order, to an Importer that matches it to a stored to-do by UID, updates that row
 * only when confirmUpdate agrees, and otherwise inserts a new one. The Importer caches category
 * ids and the UIDs it added, so later entries reuse categories and find series masters added
 * earlier. Cancelling through progress, or a ZirpaError, clears counts and entries and leaves the
 * transaction without commit.
 */
#include "integration/IcsImport.h"

#include "common/Clock.h"
#include "common/TextConstants.h"
#include "common/ZirpaError.h"
#include "integration/IcsFormat.h"
#include "integration/IcsReader.h"
#include "model/Alerts.h"
#include "model/Categories.h"
#include "model/TodoRecord.h"
#include "storage/Query.h"
#include "storage/ScopedOpen.h"
#include "storage/TDM.h"
#include "storage/WriterQueue.h"

#include <QFile>
#include <QHash>

namespace {

IcsImportResult::Status statusOf(IcsReadStatus status)
{
    switch (status) {
    case IcsReadStatus::NotCalendar:
        return IcsImportResult::Status::NotCalendar;
    case IcsReadStatus::TooLarge:
        return IcsImportResult::Status::TooLarge;
    case IcsReadStatus::TooManyEntries:
        return IcsImportResult::Status::TooManyEntries;
    case IcsReadStatus::EntryTooLong:
        return IcsImportResult::Status::EntryTooLong;
    case IcsReadStatus::Broken:
        return IcsImportResult::Status::Broken;
    case IcsReadStatus::Ok:
        break;
    }
    // Ok reaches here and becomes Imported.
    return IcsImportResult::Status::Imported;
}

// Writes the entries of one file into the diary, inside the caller's transaction.
class Importer
{
public:
    Importer(TDM& dm, const IcsImportOptions& options, IcsImportResult& result)
        : m_dm(dm), m_options(options), m_result(result)
    {
    }

    void import(const IcsEntry& entry)
    {
        IcsEntryReport report;
        report.uid = entry.todo.uid.value_or(QString());
        report.leiras = entry.todo.leiras.value_or(QString());
        report.notes = entry.notes;
        if (const std::optional<IcsExistingTodo> existing = findExisting(entry)) {
            report.todoId = existing->id;
            // With no confirmUpdate callback every match is skipped, never changed.
            if (m_options.confirmUpdate && m_options.confirmUpdate(*existing)) {
                update(existing->id, entry, report);
                report.outcome = IcsNoteKind::Updated;
                ++m_result.updated;
            } else {
                report.outcome = IcsNoteKind::Skipped;
                ++m_result.skipped;
            }
        } else {
            report.todoId = insert(entry, report);
            report.outcome = IcsNoteKind::Added;
            ++m_result.added;
            // Only added entries with a UID enter m_imported; seriesOf finds updated ones through
            // findByUid.
            if (!report.uid.isEmpty())
                m_imported.insert(report.uid, report.todoId);
        }
        m_result.entries.push_back(report);
    }

private:
    // The to-do with the UID: by its uid, or, for a UID the export made of a
    // row without one, that row while it still is the same.
    std::optional<IcsExistingTodo> findByUid(const QString& uid)
    {
        if (uid.isEmpty())
            return std::nullopt;
        Query q(m_dm.DB);
        // Of several rows sharing the uid, the lowest id answers.
        q.setSql(QStringLiteral("SELECT id, leiras FROM todo WHERE uid=:uid ORDER BY id LIMIT 1"));
        q.setParam(QStringLiteral("uid"), uid);
        q.open();
        if (!q.eof())
            return IcsExistingTodo{q.value(QStringLiteral("id")).toLongLong(),
                                   uid,
                                   q.value(QStringLiteral("leiras")).toString(),
                                   {}};
        const std::optional<qint64> id = ics::IdOfDerivedUid(uid);
        if (!id)
            return std::nullopt;
        q.setSql(QStringLiteral("SELECT id, leiras, letrehozva, uid FROM todo WHERE id=:id"));
        // Drops the uid parameter of the first query before the id is bound.
        q.clearParams();
        q.setParam(QStringLiteral("id"), *id);
        q.open();
        // A derived UID counts only for a row whose uid is still blank after trimming and whose id
        // and creation moment give back the same text, so another row that later took the id is
        // not matched.
        if (q.eof() || !q.value(QStringLiteral("uid")).toString().trimmed().isEmpty())
            return std::nullopt;
        const QVariant created = q.value(QStringLiteral("letrehozva"));
        const std::optional<DateTimeValue> letrehozva =
            created.isNull() ? std::nullopt : std::optional<DateTimeValue>(created.toDouble());
        if (ics::DerivedUid(*id, letrehozva) != uid)
            return std::nullopt;
        return IcsExistingTodo{*id, uid, q.value(QStringLiteral("leiras")).toString(), {}};
    }

    std::optional<IcsExistingTodo> findExisting(const IcsEntry& entry)
    {
        std::optional<IcsExistingTodo> found = findByUid(entry.todo.uid.value_or(QString()));
        // fileLeiras is shown in the update question beside the stored description.
        if (found)
            found->fileLeiras = entry.todo.leiras.value_or(QString());
        return found;
    }

    // The first of the file's categories the diary has; else the first one
    // that fits a category name is created. The others are named as lost.
    std::optional<qint64> categoryOf(const IcsEntry& entry, IcsEntryReport& report)
    {
        std::optional<qint64> chosen;
        QString chosenName;
        // A category the diary already has wins over creating one, even when it comes later in the
        // file's list.
        for (const QString& name : entry.categories) {
            if (const auto id = existingCategory(name)) {
                chosen = id;
                chosenName = name;
                break;
            }
        }
        if (!chosen) {
            for (const QString& name : entry.categories) {
                // A name over kMaxCategoryName (20) is never created; when none fits, the entry
                // gets no category and every name is reported as not kept.
                if (name.size() <= ics::kMaxCategoryName) {
                    chosen = SaveCategory(m_dm, -1, name, std::nullopt);
                    chosenName = name;
                    // Caching the new id lets later entries of the file reuse it instead of
                    // creating it again.
                    m_categories.insert(name, *chosen);
                    report.notes.push_back({IcsNoteKind::CategoryCreated, {name}});
                    break;
                }
            }
        }
        for (const QString& name : entry.categories) {
            // Repeats of the chosen name are not reported.
            if (name != chosenName)
                report.notes.push_back({IcsNoteKind::CategoryNotKept, {name}});
        }
        return chosen;
    }

    std::optional<qint64> existingCategory(const QString& name)
    {
        const auto known = m_categories.constFind(name);
        if (known != m_categories.constEnd())
            return *known;
        Query q(m_dm.DB);
        // Among same-named categories the lowest ord wins; a name not found is not cached and is
        // queried again for each entry.
        q.setSql(QStringLiteral("SELECT id FROM kategoria WHERE nev=:nev ORDER BY ord LIMIT 1"));
        q.setParam(QStringLiteral("nev"), name);
        q.open();
        if (q.eof())
            return std::nullopt;
        const qint64 id = q.value(QStringLiteral("id")).toLongLong();
        m_categories.insert(name, id);
        return id;
    }

    // The first to-do of the entry's series, imported now or already stored.
    std::optional<qint64> seriesOf(const IcsEntry& entry)
    {
        // A member that comes before its master in the file does not find it yet and, unless the
        // master is stored, gets no alapjan.
        if (entry.seriesUid.isEmpty() || entry.seriesUid == entry.todo.uid)
            return std::nullopt;
        const auto imported = m_imported.constFind(entry.seriesUid);
        if (imported != m_imported.constEnd())
            return *imported;
        const std::optional<IcsExistingTodo> stored = findByUid(entry.seriesUid);
        return stored ? std::optional<qint64>(stored->id) : std::nullopt;
    }

    static void armAlert(TodoRecord& r)
    {
        // The alert is marked not yet given and its next moment recomputed from the imported
        // fields.
        r.alert_volt = false;
        r.alert_next =
            ComputeAlertNext(r.kindValue(), r.datum_tol, r.ido_tol, r.datum_ig, r.alert_tip,
                             r.alert_elotte, r.alert_nappalelotte, r.alert_ido);
    }

    qint64 insert(const IcsEntry& entry, IcsEntryReport& report)
    {
        TodoRecord r = entry.todo;
        r.id = -1;
        // An entry with an empty UID never matches, so each import adds it again.
        r.letrehozva = Now();
        r.kategoria = categoryOf(entry, report);
        r.alapjan = seriesOf(entry);
        armAlert(r);
        TableCursor& t = m_dm.Ttodoimport;
        t.append();
        WriteTodoRecord(t, r);
        t.post();
        return t.lastInsertId();
    }

    // The file's version over the stored to-do; what the file does not
    // carry (creation, sound, program, series, uid) stays.
    void update(qint64 id, const IcsEntry& entry, IcsEntryReport& report)
    {
        TableCursor& t = m_dm.Ttodoimport;
        // A row gone since it was matched throws; ImportIcs catches it and drops the whole import.
        if (!t.locate(QStringLiteral("id"), id))
            throw ZirpaError(QStringLiteral("todo %1 vanished during the import").arg(id));
        const TodoRecord stored = ReadTodoRecord(t);
        TodoRecord r = entry.todo;
        r.id = stored.id;
        r.letrehozva = stored.letrehozva;
        r.hang = stored.hang;
        r.run = stored.run;
        r.ablakid = stored.ablakid;
        r.alapjan = stored.alapjan;
        // A row matched by its derived UID keeps a blank uid and, with letrehozva kept, derives
        // the same UID at the next export.
        r.uid = stored.uid;
        r.kategoria = categoryOf(entry, report);
        armAlert(r);
        t.edit();
        WriteTodoRecord(t, r);
        t.post();
    }

    TDM& m_dm;
    const IcsImportOptions& m_options;
    IcsImportResult& m_result;
    QHash<QString, qint64> m_imported;   // UID of an entry added now -> its id
    QHash<QString, qint64> m_categories; // category name -> id
};

// Nothing of a cancelled or failed import is kept, nor reported as kept.
void forgetEntries(IcsImportResult& result, IcsImportResult::Status status,
                   const QString& error = {})
{
    result.status = status;
    result.error = error;
    // The reader's notes in result.notes stay, since they describe the file.
    result.added = result.updated = result.skipped = 0;
    result.entries.clear();
}

} // namespace

QString IcsUpdateQuestion(const IcsExistingTodo& existing)
{
    return ConstText(u"SXZirpaIcsAskUpdate", {existing.storedLeiras, existing.fileLeiras});
}

QStringList IcsEntryReport::lines() const
{
    // The outcome's line first, then one line per note.
    return QStringList{IcsNoteText({outcome, {}})} + IcsNoteTexts(notes);
}

IcsImportResult ImportIcs(TDM& dm, const QByteArray& data, const IcsImportOptions& options)
{
    IcsImportResult result;
    IcsReadResult read = ReadIcs(data);
    result.status = statusOf(read.status);
    result.notes = read.notes;
    // A file the reader refused never opens a transaction.
    if (!result.ok())
        return result;
    const int total = int(read.entries.size());
    try {
        LongTransaction transaction(dm.DB, dm.writers);
        const ScopedOpen open(dm.Ttodoimport);
        Importer importer(dm, options, result);
        // progress is asked at 0 before any entry, then after each: three entries give (0,3),
        // (1,3), (2,3), (3,3); a false answer at any returns before commit.
        if (options.progress && !options.progress(0, total)) {
            forgetEntries(result, IcsImportResult::Status::Cancelled);
            return result;
        }
        for (int i = 0; i < total; ++i) {
            importer.import(read.entries[i]);
            if (options.progress && !options.progress(i + 1, total)) {
                forgetEntries(result, IcsImportResult::Status::Cancelled);
                return result;
            }
        }
        // Reached only when every entry was handled.
        transaction.commit();
    } catch (const ZirpaError& e) {
        // Any ZirpaError inside, including a vanished row, drops all counts and entries and keeps
        // its message.
        forgetEntries(result, IcsImportResult::Status::StorageFailed, e.message());
    }
    return result;
}

IcsImportResult ImportIcsFile(TDM& dm, const QString& fileName, const IcsImportOptions& options)
{
    IcsImportResult result;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // The error holds the file name, which IcsImportErrorText puts into its message.
        forgetEntries(result, IcsImportResult::Status::FileUnreadable, fileName);
        return result;
    }
    // A file over kMaxInputBytes is refused by its size before any byte is read.
    if (file.size() > ics::kMaxInputBytes) {
        result.status = IcsImportResult::Status::TooLarge;
        return result;
    }
    return ImportIcs(dm, file.readAll(), options);
}

QString IcsImportErrorText(const IcsImportResult& result)
{
    switch (result.status) {
    case IcsImportResult::Status::Imported:
        return {};
    case IcsImportResult::Status::FileUnreadable:
        return ConstText(u"SXZirpaFileMissing", {result.error});
    case IcsImportResult::Status::NotCalendar:
        return ConstText(u"SXZirpaIcsNotCalendar");
    case IcsImportResult::Status::TooLarge:
        return ConstText(u"SXZirpaIcsTooLarge",
                         {QString::number(ics::kMaxInputBytes / (1024 * 1024))});
    case IcsImportResult::Status::TooManyEntries:
        return ConstText(u"SXZirpaIcsTooManyEntries", {QString::number(ics::kMaxEntries)});
    case IcsImportResult::Status::EntryTooLong:
        return ConstText(u"SXZirpaIcsEntryTooLong", {QString::number(ics::kMaxEntryLines)});
    case IcsImportResult::Status::Broken:
        return ConstText(u"SXZirpaIcsBroken");
    case IcsImportResult::Status::Cancelled:
        // Unlike an export, a cancelled import gets a message.
        return ConstText(u"SXZirpaIcsCancelled");
    case IcsImportResult::Status::StorageFailed:
        return ConstText(u"SXZirpaIcsImportFailed", {result.error});
    }
    return {};
}
