/*
 * Turns the wizard's finished values into rows of the to-do table. FinishWizard first handles the
 * name-day preset: SplitNamePieces cuts the typed text into names, ExpandNameDays looks them up,
 * and NameDayDate turns each day text into a concrete date, all before any write. It then opens
 * dm.Ttodo inside one Transaction and calls writeRow once per dated name day, or once for any
 * other preset. writeRow fills the description, kind, category, dates, alert and recurrence of an
 * appended or edited row, and writes the alert after the dates because alert_next is computed from
 * the row's current fields. A vanished row or a ZirpaError ends the call before commit.
 */
#include "model/WizardFinish.h"

#include "common/FieldValues.h"

#include "common/Clock.h"
#include "common/TextConstants.h"
#include "common/TextUtil.h"
#include "common/ZirpaError.h"
#include "model/Alerts.h"
#include "model/TodoRecord.h"
#include "storage/NameDays.h"
#include "storage/Query.h"
#include "storage/TDM.h"
#include "storage/Transaction.h"

namespace {

// For a name day, the description is the name, the name-day text constant and, when the name has
// several days, that day's ordinal in parentheses. For a program run it is the text
// ProgramRunDescription builds. Otherwise it is the typed description.
QString descriptionOf(const WizardValues& values, const NameDayEntry* entry)
{
    if (entry) {
        QString text = entry->name + u' ' + ConstText(u"SXZirpaNameday");
        // Ordinal 0 marks a name's only day, which needs no number; with two days the rows read
        // ordinal 1 and 2.
        if (entry->ordinal != 0)
            text += QStringLiteral(" (") +
                    ConstText(u"SXZirpaDatex", {QString::number(entry->ordinal)}) + u')';
        return text;
    }
    if (values.preset == WizardPreset::ProgramRun)
        return ProgramRunDescription(values.run);
    return values.leiras;
}

// The kind written: the one a preset fixes, else the chosen one.
TodoKind kindOf(const WizardValues& values)
{
    switch (values.preset) {
    case WizardPreset::NameDay:
        return TodoKind::OnDay;
    case WizardPreset::Note:
        return TodoKind::Anytime;
    case WizardPreset::ProgramRun:
        return TodoKind::AtMoment;
    // Event and Deadline are not fixed here; their kind arrives in values.kind, which
    // WizardValuesFromInput fills through WizardKind, so their preset kind still applies.
    default:
        return TodoKind(values.kind);
    }
}

// Without a category name the field is cleared to null; otherwise the id is looked up by name in
// the kategoria table.
void writeCategory(TDM& dm, TableCursor& t, const WizardValues& values)
{
    if (!values.categoryName) {
        t.setValue(QStringLiteral("kategoria"), QVariant());
        return;
    }
    try {
        Query q(dm.DB);
        q.setSql(QStringLiteral("SELECT id FROM kategoria WHERE nev=:knev"));
        q.setParam(QStringLiteral("knev"), *values.categoryName);
        q.open();
        // An unknown name writes nothing, so an edited to-do keeps its old category.
        if (!q.eof())
            t.setValue(QStringLiteral("kategoria"), q.value(QStringLiteral("id")));
    } catch (const ZirpaError&) {
        // a category that cannot be looked up leaves the field as it was
    }
}

void writeAlertKind(TableCursor& t, AlertKind kind)
{
    t.setValue(QStringLiteral("alert_tip"), int(kind));
}

void writeAlert(TableCursor& t, const WizardValues& values, TodoKind kind)
{
    // The alert type, lead and time are reset before the choice is applied, so switching from one
    // alert kind to another leaves neither of those old values behind; alert_nappalelotte is
    // written only in the DayBefore case.
    writeAlertKind(t, AlertKind::None);
    t.setValue(QStringLiteral("alert_elotte"), QVariant());
    t.setValue(QStringLiteral("alert_ido"), QVariant());
    // A to-do without dates has no alert: its next moment is cleared and alert_volt set to false.
    if (kind == TodoKind::Anytime) {
        t.setValue(QStringLiteral("alert_next"), QVariant());
        t.setValue(QStringLiteral("alert_volt"), false);
        return;
    }
    switch (values.alert) {
    case WizardAlertChoice::None:
        break;
    case WizardAlertChoice::AtMoment:
        writeAlertKind(t, AlertKind::MinutesBefore);
        // An alert at the moment itself is stored as zero minutes before; WizardInputFromRecord
        // reads a zero lead back as AtMoment.
        t.setValue(QStringLiteral("alert_elotte"), 0);
        break;
    case WizardAlertChoice::Before:
        writeAlertKind(t, AlertKind::MinutesBefore);
        t.setValue(QStringLiteral("alert_elotte"), values.alertLeadMinutes);
        break;
    case WizardAlertChoice::OnTheDay:
        writeAlertKind(t, AlertKind::OnTheDay);
        t.setValue(QStringLiteral("alert_ido"), dtv::timeToSecond(values.alertTime));
        break;
    case WizardAlertChoice::DayBefore:
        writeAlertKind(t, AlertKind::DaysBefore);
        t.setValue(QStringLiteral("alert_nappalelotte"), values.alertDaysBefore);
        t.setValue(QStringLiteral("alert_ido"), dtv::timeToSecond(values.alertTime));
        break;
    }
    // When the panel of an alert that already went off was shown, its ticked moment is written as
    // is, and an unticked panel writes null.
    if (values.nextAlertPanelShown) {
        t.setValue(QStringLiteral("alert_next"),
                   values.nextAlert ? QVariant(*values.nextAlert) : QVariant());
        return;
    }
    // From what the row holds now: the values just set, or the unchanged ones.
    const auto next = ComputeAlertNext(
        int(kind), OptionalMoment(t.value(QStringLiteral("datum_tol"))),
        OptionalMoment(t.value(QStringLiteral("ido_tol"))),
        OptionalMoment(t.value(QStringLiteral("datum_ig"))),
        OptionalInt(t.value(QStringLiteral("alert_tip"))),
        OptionalInt(t.value(QStringLiteral("alert_elotte"))),
        OptionalInt(t.value(QStringLiteral("alert_nappalelotte"))),
        OptionalMoment(t.value(QStringLiteral("alert_ido"))));
    t.setValue(QStringLiteral("alert_next"), next ? QVariant(*next) : QVariant());
}

// One row; false when the row to modify is gone.
bool writeRow(TDM& dm, const WizardValues& values, const NameDayEntry* entry, const QDate& nameDay)
{
    // Ttodo must already be open; FinishWizard opens it before the first row and closes it after
    // the last.
    TableCursor& t = dm.Ttodo;
    // A negative id appends a new row stamped with its creation moment. Otherwise the row is
    // located by id and put in edit mode, and a row that no longer exists returns false before any
    // field is set.
    if (values.todoId < 0) {
        t.append();
        t.setValue(QStringLiteral("letrehozva"), Now());
    } else {
        if (!t.locate(QStringLiteral("id"), values.todoId))
            return false;
        t.edit();
    }
    const TodoKind kind = kindOf(values);
    t.setValue(QStringLiteral("leiras"), descriptionOf(values, entry));
    if (values.preset == WizardPreset::ProgramRun)
        t.setValue(QStringLiteral("run"), values.run);
    t.setValue(QStringLiteral("hang"),
               values.sound.isEmpty() ? QVariant(QByteArray("")) : QVariant(values.sound));
    t.setValue(QStringLiteral("ugyintezo"), values.ugyintezo);
    t.setValue(QStringLiteral("duration"), values.durationMinutes);
    // Very important is stored as 5 and anything else as 3; WizardInputFromRecord treats only
    // exactly 5 as very important.
    t.setValue(QStringLiteral("prioritas"), values.veryImportant ? 5 : 3);
    t.setValue(QStringLiteral("tip"), int(kind));
    writeCategory(dm, t, values);

    // A name day covers its whole date, from time 0 to dtv::kEndOfDay.
    if (entry) {
        const DateTimeValue day = dtv::fromDate(nameDay);
        t.setValue(QStringLiteral("datum_tol"), day);
        t.setValue(QStringLiteral("ido_tol"), 0.0);
        t.setValue(QStringLiteral("datum_ig"), day);
        t.setValue(QStringLiteral("ido_ig"), dtv::kEndOfDay);
    } else if (values.datePageShown || kind == TodoKind::Anytime) {
        // "Bármikor" has no dates; a zero moment is no moment either.
        auto momentOf = [kind](DateTimeValue v) {
            // A zero span end or start means none, so an UntilDeadline span with start 0 writes
            // null into datum_tol and ido_tol.
            return kind == TodoKind::Anytime || v == 0 ? std::nullopt
                                                       : std::optional<DateTimeValue>(v);
        };
        // This branch runs only when the date page was shown or the kind is Anytime; in every
        // other case an edited row keeps its stored dates.
        WriteMoment(t, QStringLiteral("datum_tol"), QStringLiteral("ido_tol"),
                    momentOf(values.spanStart));
        WriteMoment(t, QStringLiteral("datum_ig"), QStringLiteral("ido_ig"),
                    momentOf(values.spanEnd));
    }
    // Must follow the date writes, since writeAlert computes alert_next from the dates the row now
    // holds.
    writeAlert(t, values, kind);

    // A name day recurs yearly on its own month and day, whatever rule the wizard carried.
    if (entry) {
        tism yearly;
        yearly.ism_tip = int(RecurrenceKind::Yearly);
        yearly.ism_ho = nameDay.month();
        yearly.ism_nap = nameDay.day();
        WriteRule(t, yearly);
    } else {
        tism oneOff;
        oneOff.ism_tip = int(RecurrenceKind::None);
        // Anytime is written without recurrence even if a rule was chosen; other kinds take the
        // rule ReadRecurrenceRule built.
        WriteRule(t, kind == TodoKind::Anytime ? oneOff : values.rule);
    }
    t.post();
    return true;
}

} // namespace

QString ProgramRunDescription(const QString& run)
{
    // The file name with the program's arguments: "backup.exe /q", not "q".
    const ProgramCommand command = SplitProgramCommand(run);
    QString shown = ShortFileName(command.file);
    if (!command.parameters.isEmpty())
        shown += u' ' + command.parameters;
    // The prefix constant depends on IsProgramPath: a program gets the run phrase, and any other
    // target gets the open phrase.
    return ConstText(IsProgramPath(run) ? u"SXZirpaRun" : u"SXZirpaOpen") + u' ' + shown;
}

QStringList SplitNamePieces(const QString& typed)
{
    QString text = typed;
    // Pairs of blanks are deleted left to right, without overlapping.
    QString withoutPairs;
    // Example: "Anna  Béla" with two blanks becomes "AnnaBéla", one piece. With three blanks the
    // first pair goes and the third blank stays, giving "Anna Béla".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u' ' && i + 1 < text.size() && text[i + 1] == u' ') {
            ++i;
            continue;
        }
        withoutPairs += text[i];
    }
    text = withoutPairs;
    // Blanks separate names only when there is no comma or semicolon: "Anna Béla" gives Anna and
    // Béla, while in "Anna, Béla" the comma separates and the blank is removed next.
    if (text.contains(u' ') && !text.contains(u',') && !text.contains(u';'))
        text.replace(u' ', u',');
    text.remove(u' ');
    text.replace(u';', u',');
    text.remove(u'"');
    QStringList pieces;
    // Empty pieces from doubled or trailing separators are dropped, so "Anna,," yields one piece.
    for (const QString& piece : text.split(u',')) {
        if (!piece.isEmpty())
            pieces << piece;
    }
    return pieces;
}

NameDayExpansion ExpandNameDays(TDM& dm, const QString& typed)
{
    NameDayExpansion result;
    const QStringList pieces = SplitNamePieces(typed);
    // The name-day table is closed again on both a normal return and a ZirpaError, which is then
    // passed on.
    dm.openNameDays();
    try {
        for (const QString& piece : pieces) {
            if (!LocateNameDay(dm.Tnevnap, piece)) {
                result.missing << piece;
                continue;
            }
            const QString name = dm.Tnevnap.value(QStringLiteral("nev")).toString();
            const QString days = dm.Tnevnap.value(QStringLiteral("nap")).toString();
            // When any of a name's days carries '*', only the starred ones count: "03.04, 07.26*"
            // yields just 07.26.
            const bool principalMarked = days.contains(u'*');
            QVector<NameDayEntry> own;
            for (QString part : days.split(u',')) {
                if (principalMarked && !part.contains(u'*'))
                    continue;
                part.remove(u'*');
                part = part.trimmed();
                if (!part.isEmpty())
                    own.push_back({name, part, 0});
            }
            // Ordinals follow the table order of one name's days and are set only for two or more
            // days; a single day keeps 0.
            if (own.size() >= 2) {
                for (int i = 0; i < own.size(); ++i)
                    own[i].ordinal = i + 1;
            }
            for (const NameDayEntry& e : own) {
                // The limit counts all names together. Reaching it stops this name's days, but
                // later pieces are still looked up, so their missing names are still reported.
                if (result.entries.size() >= kMaxNameDayEntries) {
                    result.truncated = true;
                    break;
                }
                result.entries.push_back(e);
            }
        }
    } catch (const ZirpaError&) {
        dm.closeNameDays();
        throw;
    }
    dm.closeNameDays();
    return result;
}

std::optional<QDate> NameDayDate(const QString& dateText, const QDate& today)
{
    const qsizetype point = dateText.indexOf(u'.');
    // With no dot, or a dot in first position, there is no month: "7.26" works, ".26" does not.
    if (point <= 0)
        return std::nullopt;
    bool monthOk = false;
    bool dayOk = false;
    const int month = dateText.left(point).toInt(&monthOk);
    QString dayText = dateText.mid(point + 1);
    // Dots after the first are dropped, so "07.26." reads day 26.
    dayText.remove(u'.');
    const int day = dayText.toInt(&dayOk);
    if (!monthOk || !dayOk || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    auto inYear = [&](int year) {
        // The day is clamped to the month's length: "04.31" gives 30 April, and "02.29" in a year
        // without 29 February gives 28 February.
        return QDate(year, month, std::min(day, QDate(year, month, 1).daysInMonth()));
    };
    const QDate thisYear = inYear(today.year());
    // Only a date strictly before today moves to next year, so a name day falling today is kept
    // for today.
    return today > thisYear ? inYear(today.year() + 1) : thisYear;
}

FinishResult FinishWizard(TDM& dm, const WizardValues& values,
                          const std::function<void(const QString&)>& warn)
{
    FinishResult result;
    QVector<std::pair<NameDayEntry, QDate>> nameDays;
    // Name days are resolved and warned about before the transaction; entries whose day text
    // NameDayDate rejects are dropped without a warning.
    if (values.preset == WizardPreset::NameDay) {
        result.nameDays = ExpandNameDays(dm, values.leiras);
        if (warn) {
            for (const QString& name : result.nameDays.missing)
                warn(ConstText(u"SXZirpaNoForename") + u' ' + name);
            if (result.nameDays.truncated)
                warn(ConstText(u"SXZirpaTooManyNameDays"));
        }
        const QDate today = dtv::toDate(Today());
        for (const NameDayEntry& e : result.nameDays.entries) {
            if (const auto day = NameDayDate(e.dateText, today))
                nameDays.push_back({e, *day});
        }
        // When no name yields a usable date, the call returns NoKnownName without opening the
        // table or a transaction.
        if (nameDays.isEmpty()) {
            result.outcome = FinishResult::Outcome::NoKnownName;
            return result;
        }
    }

    Transaction transaction(dm.DB);
    try {
        dm.Ttodo.open();
        // One pass per dated name day, or a single pass otherwise; on that single pass entry is
        // null, so writeRow uses the wizard's own description and dates.
        const int passes = nameDays.isEmpty() ? 1 : int(nameDays.size());
        for (int i = 0; i < passes; ++i) {
            const NameDayEntry* entry = nameDays.isEmpty() ? nullptr : &nameDays[i].first;
            const QDate day = nameDays.isEmpty() ? QDate() : nameDays[i].second;
            if (!writeRow(dm, values, entry, day)) {
                dm.Ttodo.close();
                result.outcome = FinishResult::Outcome::RowVanished;
                return result; // nothing of this finish is kept
            }
            // For an edit this is the edited row's id; for new rows it is the latest insert, so
            // after several name days it names the last row written.
            result.lastId = values.todoId >= 0 ? values.todoId : dm.Ttodo.lastInsertId();
        }
        dm.Ttodo.close();
        // Commit comes only after every row was posted and the table closed.
        transaction.commit();
    } catch (const ZirpaError&) {
        // On a storage error the pending row edit is cancelled and the table closed before the
        // error is rethrown, and commit is never reached.
        dm.Ttodo.cancel();
        dm.Ttodo.close();
        throw;
    }
    return result;
}
