/*
 * Turns import notes into the lines the user reads: each note kind maps to a named text constant,
 * and ConstText fills it with the note's values in the current language. AddIcsNote keeps a list
 * free of repeats by comparing kind and values together, so the same kind with other values is
 * kept as a second note. IcsNoteTexts keeps the notes' order.
 */
#include "integration/IcsReport.h"

#include "common/TextConstants.h"

namespace {

// Each kind names its constant as a literal, so the check that every named
// constant is built in finds them all.
QStringView constantOf(IcsNoteKind kind)
{
    // The switch has no default, so a kind added to IcsNoteKind without a case of its own reaches
    // the empty return below.
    switch (kind) {
    case IcsNoteKind::Added:
        return u"SXZirpaIcsAdded";
    case IcsNoteKind::Updated:
        return u"SXZirpaIcsUpdated";
    case IcsNoteKind::Skipped:
        return u"SXZirpaIcsSkipped";
    case IcsNoteKind::AlarmNotKept:
        return u"SXZirpaIcsAlarmNotKept";
    case IcsNoteKind::AlarmRepeatNotKept:
        return u"SXZirpaIcsAlarmRepeatNotKept";
    case IcsNoteKind::LaterAlarmNotKept:
        return u"SXZirpaIcsLaterAlarmNotKept";
    case IcsNoteKind::CancelledAsDone:
        return u"SXZirpaIcsCancelledAsDone";
    case IcsNoteKind::CategoryCreated:
        return u"SXZirpaIcsCategoryCreated";
    case IcsNoteKind::CategoryNotKept:
        return u"SXZirpaIcsCategoryNotKept";
    case IcsNoteKind::ChangedOccurrenceNotKept:
        return u"SXZirpaIcsChangedOccurrenceNotKept";
    case IcsNoteKind::ClerkShortened:
        return u"SXZirpaIcsClerkShortened";
    case IcsNoteKind::CountNotKept:
        return u"SXZirpaIcsCountNotKept";
    case IcsNoteKind::ExcludedDatesNotKept:
        return u"SXZirpaIcsExcludedDatesNotKept";
    case IcsNoteKind::ExtraDatesNotKept:
        return u"SXZirpaIcsExtraDatesNotKept";
    case IcsNoteKind::FieldNotKept:
        return u"SXZirpaIcsFieldNotKept";
    case IcsNoteKind::InvalidText:
        return u"SXZirpaIcsInvalidText";
    case IcsNoteKind::LineUnreadable:
        return u"SXZirpaIcsLineUnreadable";
    case IcsNoteKind::NoDate:
        return u"SXZirpaIcsNoDate";
    case IcsNoteKind::OtherEntriesSkipped:
        return u"SXZirpaIcsOtherEntriesSkipped";
    case IcsNoteKind::PastOccurrencesLeftOut:
        return u"SXZirpaIcsPastOccurrencesLeftOut";
    case IcsNoteKind::RuleMonthEnd:
        return u"SXZirpaIcsRuleMonthEnd";
    case IcsNoteKind::RuleNotKept:
        return u"SXZirpaIcsRuleNotKept";
    case IcsNoteKind::SeriesEnded:
        return u"SXZirpaIcsSeriesEnded";
    case IcsNoteKind::SummaryShortened:
        return u"SXZirpaIcsSummaryShortened";
    case IcsNoteKind::TimeNotKept:
        return u"SXZirpaIcsTimeNotKept";
    case IcsNoteKind::UidNotKept:
        return u"SXZirpaIcsUidNotKept";
    case IcsNoteKind::UnknownZone:
        return u"SXZirpaIcsUnknownZone";
    case IcsNoteKind::UntilNotKept:
        return u"SXZirpaIcsUntilNotKept";
    }
    // Reached only for a value outside the named kinds; the empty view then goes on to ConstText.
    return {};
}

} // namespace

void AddIcsNote(QVector<IcsNote>& notes, const IcsNote& note)
{
    // The check compares with the defaulted operator== and walks the whole list; {Added, {"x"}}
    // added twice gives one entry, while {Added, {"x"}} and {Added, {"y"}} give two.
    if (!notes.contains(note))
        notes.push_back(note);
}

QString IcsNoteText(const IcsNote& note)
{
    // ConstText gets the values in the note's order; the header's comments call the first #x and
    // the second #y.
    return ConstText(constantOf(note.kind), note.values);
}

QStringList IcsNoteTexts(const QVector<IcsNote>& notes)
{
    QStringList lines;
    for (const IcsNote& note : notes)
        lines << IcsNoteText(note);
    return lines;
}
