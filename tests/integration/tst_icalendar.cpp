/*
 * Tests the iCalendar export and import against each other, against libical and against files
 * shaped like other programs'. Diary gives each test a fresh TDM in its own temporary folder with
 * two categories; the free helpers build wizard inputs, save them through FinishWizard, export a
 * diary to bytes, strip the program's own X- properties and turn rows into comparable text. Most
 * tests export from one Diary and import into a second, then compare stored columns, next alerts
 * and later occurrences. Foreign files are built with calendar and calendarEvent, and import
 * reports are compared line by line as Hungarian text.
 */
#include "common/Clock.h"
#include "common/DateFormat.h"
#include "common/Languages.h"
#include "integration/IcsExport.h"
#include "integration/IcsFormat.h"
#include "integration/IcsImport.h"
#include "integration/IcsReader.h"
#include "model/Alerts.h"
#include "model/Completion.h"
#include "model/TodoRecord.h"
#include "model/WizardRules.h"
#include "storage/Query.h"
#include "storage/TDM.h"
#include "support/TempProgramFolder.h"

#include <libical/ical.h>

#include <QBuffer>
#include <QRegularExpression>
#include <QTest>

#include <memory>

// These three types are used as QTest column types and read back with QFETCH.
Q_DECLARE_METATYPE(WizardInput)
Q_DECLARE_METATYPE(tism)
Q_DECLARE_METATYPE(IcsImportResult::Status)

namespace {

// A Friday morning: weekly rules have chosen days on both sides of it.
const DateTimeValue kNow = dtv::encode(2025, 1, 10, 9, 30);

// Each Diary opens a new database in its own temporary folder, so two diaries in one test are
// independent stores: one to export from and one to import into.
struct Diary
{
    Diary()
    {
        dm.openMain(folder.path());
        // The second category's name holds a comma, CATEGORIES' list separator; the round trip
        // shows export keeps it as one name.
        dm.DB.exec(QStringLiteral("INSERT INTO kategoria (nev, kep, ord) VALUES ('munka', 3, 1), "
                                  "('otthon, kert', 5, 2)"));
    }

    [[nodiscard]] int count(const QString& table = QStringLiteral("todo"))
    {
        // The table name comes from the test itself.
        Query q(dm.DB);
        q.setSql(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(table));
        q.open();
        return q.value(QStringLiteral("n")).toInt();
    }

    // Reads every to-do in id order; the reader is made once from the open query and then reads
    // whichever row is current.
    [[nodiscard]] QVector<TodoRecord> records()
    {
        Query q(dm.DB);
        q.setSql(QStringLiteral("SELECT * FROM todo ORDER BY id"));
        q.open();
        const TodoRecordReader reader(q);
        QVector<TodoRecord> all;
        for (; !q.eof(); q.next())
            all << reader.read();
        return all;
    }

    // Every field the round trip keeps, as the table stores it, one line a row.
    [[nodiscard]] QStringList keptFields()
    {
        // The category is joined in by name, and its id left out, because the importing diary may
        // give the same category another id.
        Query q(dm.DB);
        q.setSql(QStringLiteral(
            "SELECT t.leiras, t.tip, t.datum_tol, t.ido_tol, t.datum_ig, t.ido_ig, t.ism_tip, "
            "t.ism_ho, t.ism_ho_ig, t.ism_nap, t.ism_nap_ig, t.ism_hetnap, t.ism_hetnap_ig, "
            "t.ism_hn1, t.ism_hn2, t.ism_hn3, t.ism_hn4, t.ism_hn5, t.ism_hn6, t.ism_hn7, "
            "t.prioritas, k.nev AS kategoria, t.ugyintezo, t.duration, t.elintezve, "
            "t.alert_tip, t.alert_elotte, t.alert_nappalelotte, t.alert_ido "
            "FROM todo t LEFT JOIN kategoria k ON k.id = t.kategoria ORDER BY t.id"));
        q.open();
        // These names must match the SELECT's columns, k.nev under its alias kategoria, since each
        // value is looked up by name.
        const QStringList names{"leiras",        "tip",       "datum_tol",    "ido_tol",
                                "datum_ig",      "ido_ig",    "ism_tip",      "ism_ho",
                                "ism_ho_ig",     "ism_nap",   "ism_nap_ig",   "ism_hetnap",
                                "ism_hetnap_ig", "ism_hn1",   "ism_hn2",      "ism_hn3",
                                "ism_hn4",       "ism_hn5",   "ism_hn6",      "ism_hn7",
                                "prioritas",     "kategoria", "ugyintezo",    "duration",
                                "elintezve",     "alert_tip", "alert_elotte", "alert_nappalelotte",
                                "alert_ido"};
        QStringList rows;
        for (; !q.eof(); q.next()) {
            QStringList fields;
            for (const QString& name : names) {
                const QVariant v = q.value(name);
                // Null prints as "null" so it differs from empty text, and doubles use 17
                // significant digits, enough to tell any two different doubles apart, so a time
                // off by a fraction of a second shows.
                const QString shown = v.isNull() ? QStringLiteral("null")
                                      : v.typeId() == QMetaType::Double
                                          ? QString::number(v.toDouble(), 'g', 17)
                                          : v.toString();
                fields << name + u'=' + shown;
            }
            // One line per row, so a failed QCOMPARE shows which row and which field differ.
            rows << fields.join(u' ');
        }
        return rows;
    }

    TempProgramFolder folder;
    TDM dm;
};

// --- the wizard's pages for the round trip ---

WizardInput pages(int kind, const QString& leiras)
{
    // Every date field is filled whatever the kind, so one helper serves all six kinds: day is the
    // Wednesday after kNow's Friday, firstDay to lastDay the following Monday to Friday.
    WizardInput in = DefaultWizardInput(WizardPreset::Todo, kNow);
    in.kind = kind;
    in.leiras = leiras;
    in.day = QDate(2025, 1, 15);
    in.hour = QStringLiteral("9");
    in.minute = QStringLiteral("45");
    in.firstDay = QDate(2025, 1, 20);
    in.lastDay = QDate(2025, 1, 24);
    return in;
}

// Weekdays come 1-based, Monday first as the row names in roundTrip_data show, and are stored at d
// − 1; the monthly and yearly fields always get the 31st and 29 February, whichever rule is
// chosen.
WizardInput rule1(WizardInput in, WizardInput::Rule1 rule, std::initializer_list<int> weekdays = {})
{
    in.recurring = true;
    in.rule1 = rule;
    for (const int d : weekdays)
        in.weekdays[size_t(d - 1)] = true;
    in.monthlyDay = QStringLiteral("31");
    in.yearlyMonth = 1; // February
    in.yearlyDay = QStringLiteral("29");
    return in;
}

// first and last fill the weekday, month-day and year-day bounds at once, weekdays 1-based as in
// rule1, so a call only needs values the chosen rule can use; months 2 and 3 give March to April.
WizardInput rule2(WizardInput in, WizardInput::Rule2 rule, int first, int last)
{
    in.recurring2 = true;
    in.rule2 = rule;
    in.firstWeekday = first - 1;
    in.lastWeekday = last - 1;
    in.firstMonthDay = QString::number(first);
    in.lastMonthDay = QString::number(last);
    in.firstMonth = 2; // March
    in.firstYearDay = QString::number(first);
    in.lastMonth = 3; // April
    in.lastYearDay = QString::number(last);
    return in;
}

// at is "hour:minute": "18:30" gives alertHour "18" and alertMinute "30", and an empty at gives
// two empty strings; daysBefore defaults to "1".
WizardInput alert(WizardInput in, WizardAlertChoice choice, const QString& lead = {}, int unit = 0,
                  const QString& at = {}, const QString& daysBefore = QStringLiteral("1"))
{
    in.alert = choice;
    in.leadNumber = lead;
    in.leadUnit = unit;
    in.alertHour = at.section(u':', 0, 0);
    in.alertMinute = at.section(u':', 1, 1);
    in.daysBefore = daysBefore;
    return in;
}

// Fills the optional fields for the rows that test them; the ugyintezo value holds a comma, so its
// escaping is covered too.
WizardInput detailed(WizardInput in)
{
    in.veryImportant = true;
    in.ugyintezo = QStringLiteral("Kovács, Béla");
    in.duration = QStringLiteral("90");
    return in;
}

// Saves as if the date page had been shown, at kNow; an empty category leaves categoryName unset.
// Returns the id FinishWizard reports as lastId.
qint64 finishWizard(TDM& dm, const WizardInput& in, const QString& category)
{
    WizardFinishContext context;
    context.datePageShown = true;
    if (!category.isEmpty())
        context.categoryName = category;
    return FinishWizard(dm, WizardValuesFromInput(in, context, kNow)).lastId;
}

// An empty id list exports every row, as the two written rows in exportNeverWritesToTheDiary show;
// a failed export returns empty bytes, so the caller's startsWith check fails instead of comparing
// partial text.
QByteArray exported(TDM& dm, const QList<qint64>& ids = {})
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const IcsExportResult result = ExportIcs(dm, ids, buffer);
    return result.ok() ? buffer.data() : QByteArray();
}

// Splitting on '\n' leaves each line's '\r' in place, so joining with '\n' restores the CRLF line
// ends.
QByteArray withoutZirpaProperties(const QByteArray& text)
{
    // Unfold first: a long X- line continues on the next one.
    QByteArray unfolded = text;
    // A fold is CRLF followed by a space; removing those three bytes joins the continuation to its
    // line before the prefix test.
    unfolded.replace("\r\n ", "");
    QByteArrayList kept;
    for (const QByteArray& line : unfolded.split('\n')) {
        if (!line.startsWith("X-ZIRPA-"))
            kept << line;
    }
    return kept.join('\n');
}

// The starts of a rule's occurrences after the stored one, within two years.
QStringList zirpaStarts(const TodoRecord& r)
{
    QVector<Ttolig> list;
    // DateTimeValue counts days, as the × 86400 in libicalExpandsTheSameOccurrences shows, so 1.0
    // / 86400 is one second: the search starts just after the stored end and leaves the stored
    // occurrence out.
    const DateTimeValue from = dtv::datePart(*r.datum_ig) + dtv::timePart(*r.ido_ig) + 1.0 / 86400;
    const DateTimeValue time =
        r.tip == TodoKind::AtMoment ? dtv::timePart(*r.ido_tol) : dtv::kEndOfDay;
    ComputeOccurrences(list, r.kindValue(), false, time, false, from,
                       dtv::fromDate(dtv::toDate(*r.datum_tol).addYears(2)), r.rule);
    QStringList starts;
    for (const Ttolig& o : list)
        starts << dtv::toDateTime(*o.datum_tol + *o.ido_tol).toString(Qt::ISODate);
    return starts;
}

// A missing value prints as "-", so rows with and without a date compare as plain text.
QString moment(std::optional<DateTimeValue> v)
{
    return v ? dtv::toDateTime(*v).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
             : QStringLiteral("-");
}

QString number(std::optional<int> v)
{
    return v ? QString::number(*v) : QStringLiteral("-");
}

// What an imported row says, in a line a table row can state.
QString described(const TodoRecord& r, TDM& dm)
{
    // The category is shown by name, looked up through its id, and as "-" when the row has none.
    QString category = QStringLiteral("-");
    if (r.kategoria) {
        Query q(dm.DB);
        q.setSql(QStringLiteral("SELECT nev FROM kategoria WHERE id = :id"));
        q.setParam(QStringLiteral("id"), *r.kategoria);
        q.open();
        category = q.value(QStringLiteral("nev")).toString();
    }
    // The format matches the expected row strings of otherProgramsEntries_data field by field:
    // kind, start .. end, duration, four alert fields, rule text, priority, category and
    // completion moment.
    return QStringLiteral("kind %1 | %2 .. %3 | %4 min | alert %5 %6 %7 %8 | rule %9 | prio %10 | "
                          "cat %11 | done %12")
        .arg(number(r.tip ? std::optional(int(*r.tip)) : std::nullopt))
        .arg(moment(r.datum_tol ? std::optional(*r.datum_tol + r.ido_tol.value_or(0))
                                : std::nullopt),
             moment(r.datum_ig ? std::optional(*r.datum_ig + r.ido_ig.value_or(0)) : std::nullopt),
             number(r.duration), number(r.alert_tip), number(r.alert_elotte),
             number(r.alert_nappalelotte),
             r.alert_ido ? dtv::toTime(*r.alert_ido).toString(QStringLiteral("HH:mm"))
                         : QStringLiteral("-"))
        .arg(ics::RuleText(r.rule), number(r.prioritas), category, moment(r.elintezve));
}

// Wraps entries in a minimal VCALENDAR with a foreign PRODID, so the import meets them as another
// program's file.
QByteArray calendar(const QByteArray& body)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other Program//EN\r\n" + body +
           "END:VCALENDAR\r\n";
}

// DTSTAMP and DTSTART are fixed; extra lines go just before END:VEVENT.
QByteArray calendarEvent(const QByteArray& uid, const QByteArray& summary,
                         const QByteArray& lines = {})
{
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:" + summary +
           "\r\nDTSTART:20250301T100000\r\n" + lines + "END:VEVENT\r\n";
}

// A full VTIMEZONE with summer and winter rules, so the import must take the offset from the
// file's rules for the event's date.
const QByteArray kNewYorkZone =
    "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\n"
    "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\n"
    "DTSTART:20070311T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
    "END:DAYLIGHT\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:-0400\r\n"
    "TZOFFSETTO:-0500\r\nDTSTART:20071104T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nEND:STANDARD\r\n"
    "END:VTIMEZONE\r\n";

// A zone only the file defines: three hours ahead of UTC all year.
const QByteArray kOwnZone = "BEGIN:VTIMEZONE\r\nTZID:Customized Time Zone\r\n"
                            "BEGIN:STANDARD\r\nTZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\n"
                            "DTSTART:16010101T000000\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

} // namespace

class TestICalendar : public QObject
{
    Q_OBJECT

private slots:
    // init and cleanup both reset, since reportSpeaksTheUsersLanguage switches the language and
    // later tests expect the default texts.
    void init() { Languages::instance().reset(); }
    void cleanup() { Languages::instance().reset(); }

    // Every kind and every rule of the wizard comes back as the same row.
    void roundTrip_data()
    {
        using W = WizardInput;
        using A = WizardAlertChoice;
        QTest::addColumn<WizardInput>("input");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("completeOnce");
        // The row's category defaults to empty and completeOnce to false; most rows set neither.
        const auto row = [](const char* name, const WizardInput& in, const char* category = "",
                            bool completeOnce = false) {
            QTest::newRow(name) << in << QString::fromUtf8(category) << completeOnce;
        };
        // The description holds a semicolon, a comma and quotes, characters iCalendar TEXT must
        // escape, so escaping and unescaping must agree.
        row("event once, 30 minutes before, very important",
            alert(detailed(pages(0, "Tárgyalás; ügyfél, \"A\"")), A::Before, "30", 0), "munka");
        row("event done", pages(0, "Lezárt megbeszélés"), "", true);
        row("event daily, at its moment", alert(rule1(pages(0, "Napi"), W::EveryDay), A::AtMoment));
        row("event on Monday and Thursday, on the day at 07:00",
            alert(rule1(pages(0, "Heti kétszer"), W::Weekdays, {1, 4}), A::OnTheDay, {}, 0,
                  "7:00"));
        row("event weekly on Wednesday, 2 days before at 18:30",
            alert(rule1(pages(0, "Heti"), W::Weekly, {3}), A::DayBefore, {}, 0, "18:30", "2"));
        // Completing a weekly row once leaves a done row and the pending next one, and both
        // travel.
        row("event weekly, completed once", rule1(pages(0, "Sorozat"), W::Weekly, {5}), "", true);
        row("event every second week on Sunday",
            rule1(pages(0, "Kéthetente"), W::EveryTwoWeeks, {7}));
        row("event monthly on the 31st, 2 hours before",
            alert(rule1(pages(0, "Havi"), W::Monthly), A::Before, "2", 1));
        row("event yearly on 29 February, 1 day before at 20:00",
            alert(rule1(pages(0, "Szökőnap"), W::Yearly), A::DayBefore, {}, 0, "20:00"));
        row("day once in a category with a comma, on the day at 08:15",
            alert(pages(1, "Egy nap"), A::OnTheDay, {}, 0, "8:15"), "otthon, kert");
        row("day done", pages(1, "Elintézett nap"), "", true);
        row("day daily", rule1(pages(1, "Minden nap"), W::EveryDay));
        row("day on chosen weekdays", rule1(pages(1, "Hétköznapok"), W::Weekdays, {1, 2, 3, 4, 5}));
        row("day weekly", rule1(pages(1, "Heti nap"), W::Weekly, {2}));
        row("day every second week", rule1(pages(1, "Kétheti nap"), W::EveryTwoWeeks, {4}));
        row("day monthly, 3 days before at 06:00",
            alert(rule1(pages(1, "Havi nap"), W::Monthly), A::DayBefore, {}, 0, "6:00", "3"));
        row("day yearly", rule1(pages(1, "Évi nap"), W::Yearly));
        row("deadline, 2 days before at 09:00",
            alert(detailed(pages(2, "Határidő")), A::DayBefore, {}, 0, "9:00", "2"), "munka");
        row("deadline done", pages(2, "Leadva"), "", true);
        row("from a day, on the day at 10:00",
            alert(pages(3, "Ettől"), A::OnTheDay, {}, 0, "10:00"));
        row("interval once, on its last day at 12:00",
            alert(pages(4, "Intervallum"), A::OnTheDay, {}, 0, "12:00"));
        row("interval weekly Monday to Wednesday", rule2(pages(4, "Hét eleje"), W::Weekly2, 1, 3));
        row("interval every second week Tuesday to Friday",
            rule2(pages(4, "Kétheti munka"), W::EveryTwoWeeks2, 2, 5));
        row("interval monthly 25th to 31st, 1 day before at 09:00",
            alert(rule2(pages(4, "Hó vége"), W::Monthly2, 25, 31), A::DayBefore, {}, 0, "9:00"));
        row("interval monthly, completed once", rule2(pages(4, "Havi sorozat"), W::Monthly2, 1, 14),
            "", true);
        row("interval yearly 1 March to 15 April", rule2(pages(4, "Tavasz"), W::Yearly2, 1, 15));
        row("anytime", detailed(pages(5, "Bármikor")));
        row("anytime done", pages(5, "Kész jegyzet"), "", true);
    }

    void roundTrip()
    {
        QFETCH(WizardInput, input);
        QFETCH(QString, category);
        QFETCH(bool, completeOnce);
        const FixedClock clock(kNow);
        Diary from;
        const qint64 id = finishWizard(from.dm, input, category);
        QVERIFY(id > 0);
        // Completing a recurring row also writes its next row, which is why added is compared with
        // from.count() rather than 1.
        if (completeOnce)
            QCOMPARE(ToggleTodoDone(from.dm, id).outcome, ToggleResult::Outcome::Completed);
        const QByteArray text = exported(from.dm);
        QVERIFY(text.startsWith("BEGIN:VCALENDAR\r\n"));

        Diary to;
        const IcsImportResult result = ImportIcs(to.dm, text);
        QVERIFY(result.ok());
        QCOMPARE(result.added, from.count());
        // Every kept column is compared as text in id order, so the rows must also arrive in their
        // original order.
        QCOMPARE(to.keptFields(), from.keptFields());
        // Zirpa's own file loses nothing: at most the category is created.
        for (const IcsEntryReport& entry : result.entries) {
            // The only note allowed is a created category carrying this row's category name, so a
            // row without a category allows no note at all.
            for (const IcsNote& note : entry.notes)
                QCOMPARE(note, (IcsNote{IcsNoteKind::CategoryCreated, {category}}));
        }
        QVERIFY(result.notes.isEmpty());
    }

    // Other programs read only the standard properties: from them alone each
    // row keeps its kind, its dates, its next alert and its later occurrences.
    void standardPropertiesAlone_data() { roundTrip_data(); }

    void standardPropertiesAlone()
    {
        QFETCH(WizardInput, input);
        QFETCH(QString, category);
        QFETCH(bool, completeOnce);
        const FixedClock clock(kNow);
        Diary from;
        const qint64 id = finishWizard(from.dm, input, category);
        if (completeOnce)
            ToggleTodoDone(from.dm, id);
        // After stripping, the file holds only standard properties, the view another program has.
        const QByteArray text = withoutZirpaProperties(exported(from.dm));
        QVERIFY(!text.contains("X-ZIRPA"));

        Diary to;
        QVERIFY(ImportIcs(to.dm, text).ok());
        const QVector<TodoRecord> before = from.records();
        const QVector<TodoRecord> after = to.records();
        QCOMPARE(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            const TodoRecord& a = before[i];
            const TodoRecord& b = after[i];
            QCOMPARE(b.tip, a.tip);
            QCOMPARE(moment(b.datum_tol), moment(a.datum_tol));
            QCOMPARE(moment(b.datum_ig), moment(a.datum_ig));
            QCOMPARE(b.leiras, a.leiras);
            QCOMPARE(b.ugyintezo, a.ugyintezo);
            QCOMPARE(b.prioritas, a.prioritas);
            // Only rows at a moment are expected to keep their duration from the standard
            // properties.
            if (b.tip == TodoKind::AtMoment)
                QCOMPARE(b.duration, a.duration);
            QCOMPARE(moment(b.alert_next), moment(a.alert_next));
            // Later occurrences are compared only for pending recurring rows; done rows carry no
            // RRULE, as rruleOnlyOnThePendingRowOfASeries shows.
            if (!a.elintezve && a.rule.ism_tip.value_or(0) > 0)
                QCOMPARE(zirpaStarts(b), zirpaStarts(a));
        }
    }

    // The RRULE written for a stored occurrence gives, in libical's hands, the
    // same next two years of occurrences as Zirpa's own computation.
    void libicalExpandsTheSameOccurrences_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<tism>("rule");
        QTest::addColumn<DateTimeValue>("start");
        QTest::addColumn<DateTimeValue>("end");
        QTest::addColumn<bool>("fixedSpan"); // every occurrence as long as the stored one
        // Weekdays are 1-based here too and stored at d − 1; ism_tip takes the RecurrenceKind's
        // int value.
        const auto rule = [](RecurrenceKind kind, std::initializer_list<int> days = {}) {
            tism r;
            r.ism_tip = int(kind);
            for (const int d : days)
                r.hn[size_t(d - 1)] = true;
            return r;
        };
        const auto withFields = [](tism r, std::optional<int> ho, std::optional<int> nap,
                                   std::optional<int> hoIg, std::optional<int> napIg) {
            r.ism_ho = ho;
            r.ism_nap = nap;
            r.ism_ho_ig = hoIg;
            r.ism_nap_ig = napIg;
            return r;
        };
        const auto week = [](tism r, int first, int last) {
            r.ism_hetnap = first;
            r.ism_hetnap_ig = last;
            return r;
        };
        // Missing time parts are zero, so at(y, m, d) is midnight of that day.
        const auto at = [](int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
            return dtv::encode(y, m, d, h, mi, s);
        };
        using R = RecurrenceKind;
        QTest::newRow("daily at 08:00") << 0 << rule(R::EveryDay, {1, 2, 3, 4, 5, 6, 7})
                                        << at(2025, 1, 10, 8) << at(2025, 1, 10, 8) << true;
        QTest::newRow("Monday and Thursday, stored on a Thursday")
            << 0 << rule(R::Weekdays, {1, 4}) << at(2025, 1, 9, 18) << at(2025, 1, 9, 18) << true;
        QTest::newRow("weekly on Wednesday, whole days")
            << 1 << week(rule(R::Weekly, {3}), 3, 3) << at(2025, 1, 8) << at(2025, 1, 8, 23, 59, 59)
            << true;
        QTest::newRow("every second week on Sunday across a year end")
            << 0 << week(rule(R::EveryTwoWeeks, {7}), 7, 7) << at(2024, 12, 22, 10)
            << at(2024, 12, 22, 10) << true;
        QTest::newRow("every second week Monday and Thursday, stored on Christmas")
            << 0 << rule(R::EveryTwoWeeks, {1, 4}) << at(2025, 12, 25, 7, 30)
            << at(2025, 12, 25, 7, 30) << true;
        QTest::newRow("every second week Monday and Sunday: Zirpa's weeks start on Monday")
            << 0 << rule(R::EveryTwoWeeks, {1, 7}) << at(2025, 1, 6, 8) << at(2025, 1, 6, 8)
            << true;
        QTest::newRow("every second week on Friday, first stored on a Wednesday")
            << 1 << week(rule(R::EveryTwoWeeks, {5}), 5, 5) << at(2025, 1, 8)
            << at(2025, 1, 8, 23, 59, 59) << true;
        QTest::newRow("monthly on the 31st") << 0 << withFields(rule(R::Monthly), {}, 31, {}, {})
                                             << at(2025, 1, 31, 10) << at(2025, 1, 31, 10) << true;
        QTest::newRow("monthly on the 30th")
            << 1 << withFields(rule(R::Monthly), {}, 30, {}, {}) << at(2025, 1, 30)
            << at(2025, 1, 30, 23, 59, 59) << true;
        QTest::newRow("monthly on the 29th into a leap February")
            << 1 << withFields(rule(R::Monthly), {}, 29, {}, {}) << at(2027, 12, 29)
            << at(2027, 12, 29, 23, 59, 59) << true;
        QTest::newRow("monthly on the 5th, stored late in the month")
            << 0 << withFields(rule(R::Monthly), {}, 5, {}, {}) << at(2025, 1, 20, 6, 15)
            << at(2025, 1, 20, 6, 15) << true;
        QTest::newRow("yearly on 29 February")
            << 0 << withFields(rule(R::Yearly), 2, 29, {}, {}) << at(2028, 2, 29, 12)
            << at(2028, 2, 29, 12) << true;
        QTest::newRow("yearly on 31 April falls on the 30th")
            << 1 << withFields(rule(R::Yearly), 4, 31, {}, {}) << at(2025, 4, 30)
            << at(2025, 4, 30, 23, 59, 59) << true;
        QTest::newRow("interval weekly Monday to Wednesday")
            << 4 << week(rule(R::Weekly), 1, 3) << at(2025, 1, 6) << at(2025, 1, 8, 23, 59, 59)
            << true;
        QTest::newRow("interval every second week Tuesday to Friday across a year end")
            << 4 << week(rule(R::EveryTwoWeeks), 2, 5) << at(2024, 12, 31)
            << at(2025, 1, 3, 23, 59, 59) << true;
        QTest::newRow("interval monthly 1st to 14th")
            << 4 << withFields(rule(R::Monthly), {}, 1, {}, 14) << at(2025, 3, 1)
            << at(2025, 3, 14, 23, 59, 59) << true;
        // Not every occurrence is as long as the stored one here, a month without a 31st being
        // shorter, so only starts are compared.
        QTest::newRow("interval monthly 25th to 31st")
            << 4 << withFields(rule(R::Monthly), {}, 25, {}, 31) << at(2025, 1, 25)
            << at(2025, 1, 31, 23, 59, 59) << false;
        QTest::newRow("interval monthly 31st to 31st")
            << 4 << withFields(rule(R::Monthly), {}, 31, {}, 31) << at(2025, 1, 31)
            << at(2025, 1, 31, 23, 59, 59) << true;
        QTest::newRow("interval yearly 1 March to 15 April")
            << 4 << withFields(rule(R::Yearly), 3, 1, 4, 15) << at(2025, 3, 1)
            << at(2025, 4, 15, 23, 59, 59) << true;
        // From 29 February the interval does not have the same length in every year, so again only
        // starts are compared.
        QTest::newRow("interval yearly from 29 February")
            << 4 << withFields(rule(R::Yearly), 2, 29, 3, 10) << at(2028, 2, 29)
            << at(2028, 3, 10, 23, 59, 59) << false;
    }

    void libicalExpandsTheSameOccurrences()
    {
        QFETCH(int, kind);
        QFETCH(tism, rule);
        QFETCH(DateTimeValue, start);
        QFETCH(DateTimeValue, end);
        QFETCH(bool, fixedSpan);
        const FixedClock clock(kNow);
        Diary diary;
        // The row is built by hand so the exact start, end and rule go in, without the wizard's
        // defaults.
        TodoRecord r;
        r.leiras = QStringLiteral("Ismétlődő");
        r.tip = TodoKind(kind);
        r.datum_tol = dtv::datePart(start);
        r.ido_tol = dtv::timeToSecond(start);
        r.datum_ig = dtv::datePart(end);
        r.ido_ig = dtv::timeToSecond(end);
        r.rule = rule;
        // The row is appended, written and posted before close, so the export reads it from
        // storage.
        diary.dm.Ttodo.open();
        diary.dm.Ttodo.append();
        WriteTodoRecord(diary.dm.Ttodo, r);
        diary.dm.Ttodo.post();
        diary.dm.Ttodo.close();

        const QByteArray text = exported(diary.dm);
        // The parsed tree is owned by a unique_ptr with icalcomponent_free as deleter, so it is
        // freed on every way out, a failed QVERIFY included.
        const std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> root(
            icalparser_parse_string(text.constData()), &icalcomponent_free);
        QVERIFY(root);
        icalcomponent* entry = icalcomponent_get_first_component(
            root.get(), kind == 0 ? ICAL_VEVENT_COMPONENT : ICAL_VTODO_COMPONENT);
        QVERIFY(entry);
        icalproperty* rrule = icalcomponent_get_first_property(entry, ICAL_RRULE_PROPERTY);
        QVERIFY(rrule);
        const icaltimetype dtstart = icalcomponent_get_dtstart(entry);
        // Events get a zero span, their rows having equal start and end; to-dos measure DTSTART to
        // DUE.
        const icaltimetype due = kind == 0 ? dtstart : icalcomponent_get_due(entry);
        const double span = icaltime_as_timet(due) - icaltime_as_timet(dtstart);
        // The stored span in days becomes seconds: 00:00:00 to 23:59:59 of one day gives 86399,
        // which must equal the file's span.
        QCOMPARE(span, std::round((end - start) * 86400.0));

        const QDate last = dtv::toDate(start).addYears(2);
        // libical expands the RRULE from the file's own DTSTART, without the program's recurrence
        // code.
        icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(rrule), dtstart);
        QVERIFY(it);
        QStringList theirs;
        QStringList theirEnds;
        // The guard caps the expansion at 5000 steps, so a rule whose dates never pass the
        // two-year bound still ends.
        for (int guard = 0; guard < 5000; ++guard) {
            const icaltimetype t = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(t) || QDate(t.year, t.month, t.day) > last)
                break;
            if (icaltime_compare(t, dtstart) <= 0)
                continue; // the stored occurrence itself
            // Floating times: counted on the wall clock, without a zone's changes.
            const QDateTime at(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second),
                               Qt::UTC);
            theirs << at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
            // Each end is the start plus the file's fixed span, as another program would compute
            // it.
            theirEnds << at.addSecs(qint64(span)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        }
        icalrecur_iterator_free(it);

        QVector<Ttolig> ours;
        // Same window as zirpaStarts: from one second after the stored end to two years after the
        // start.
        ComputeOccurrences(ours, kind, false, kind == 0 ? dtv::timePart(start) : dtv::kEndOfDay,
                           false, end + 1.0 / 86400, dtv::fromDate(last), rule);
        QStringList starts;
        QStringList ends;
        for (const Ttolig& o : ours) {
            starts << dtv::toDateTime(*o.datum_tol + *o.ido_tol)
                          .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
            ends << dtv::toDateTime(*o.datum_ig + *o.ido_ig)
                        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        }
        // At least two occurrences, so an expansion that yields nothing or one entry cannot pass
        // by matching an equally short list.
        QVERIFY(starts.size() >= 2);
        QCOMPARE(theirs, starts);
        // Ends are compared only for rows whose every occurrence keeps the stored length.
        if (fixedSpan)
            QCOMPARE(theirEnds, ends);
    }

    // Done rows of a series keep their rule only for Zirpa; the pending one
    // carries the RRULE that other programs expand.
    void rruleOnlyOnThePendingRowOfASeries()
    {
        const FixedClock clock(kNow);
        Diary diary;
        const qint64 first =
            finishWizard(diary.dm, rule1(pages(0, "Sorozat"), WizardInput::Weekly, {5}), {});
        // Completing returns the id of the series' next row, which is completed in turn, leaving
        // two done rows and one pending.
        const qint64 second = ToggleTodoDone(diary.dm, first).resultId;
        ToggleTodoDone(diary.dm, second);
        QCOMPARE(diary.count(), 3);
        const QByteArray text = exported(diary.dm);
        QCOMPARE(text.count("BEGIN:VEVENT"), 3);
        // Weekday 5 is written as BYDAY=FR, and exactly one RRULE line exists in the whole file.
        QCOMPARE(text.count("\r\nRRULE:FREQ=WEEKLY;BYDAY=FR\r\n"), 1);
        // Each of the three rows still carries the program's own rule property.
        QCOMPARE(text.count("\r\nX-ZIRPA-RULE:"), 3);
        const qsizetype pending = text.lastIndexOf("BEGIN:VEVENT");
        // The one RRULE comes after the last VEVENT's start, so it belongs to the pending row,
        // exported last.
        QVERIFY(text.indexOf("RRULE:") > pending);
        // The later rows name the first one of their series.
        const QString firstUid = ics::DerivedUid(first, diary.records().first().letrehozva);
        QCOMPARE(text.count("X-ZIRPA-SERIES:" + firstUid.toUtf8()), 2);

        Diary to;
        QVERIFY(ImportIcs(to.dm, text).ok());
        const QVector<TodoRecord> rows = to.records();
        QCOMPARE(rows.size(), 3);
        // On import, alapjan of both later rows points at the first imported row.
        QCOMPARE(rows[1].alapjan, std::optional(rows[0].id));
        QCOMPARE(rows[2].alapjan, std::optional(rows[0].id));
    }

    void exportNeverWritesToTheDiary()
    {
        const FixedClock clock(kNow);
        Diary diary;
        finishWizard(diary.dm, pages(0, "Első"), {});
        finishWizard(diary.dm, pages(2, "Második"), {});
        // total_changes() is SQLite's count of rows changed through this connection; the same
        // number before and after shows the export wrote nothing.
        const auto changes = [&diary] {
            Query q(diary.dm.DB);
            q.setSql(QStringLiteral("SELECT total_changes() AS n"));
            q.open();
            return q.value(QStringLiteral("n")).toLongLong();
        };
        const qint64 before = changes();
        QList<int> progress;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const IcsExportResult result = ExportIcs(diary.dm, {}, buffer, [&](int done, int total) {
            progress << done << total;
            return true;
        });
        QVERIFY(result.ok());
        QCOMPARE(result.written, 2);
        // Progress comes before the first row and after each one: (0, 2), (1, 2), (2, 2).
        QCOMPARE(progress, (QList<int>{0, 2, 1, 2, 2, 2}));
        QCOMPARE(changes(), before);
        // No uid is stored on the rows, although each got a UID in the file.
        for (const TodoRecord& r : diary.records())
            QVERIFY(!r.uid);
        // The UIDs made for rows without one are the same at every export.
        static const QRegularExpression uidLine(QStringLiteral("UID:[^\r]*"));
        const auto uids = [](const QByteArray& text) {
            QStringList found;
            for (const auto& m : uidLine.globalMatch(QString::fromUtf8(text)))
                found << m.captured();
            return found;
        };
        // A second export yields the same UIDs, so derived UIDs depend only on the rows.
        QCOMPARE(uids(exported(diary.dm)), uids(buffer.data()));
        QCOMPARE(uids(buffer.data()).size(), 2);
        // Id 2 is the second row, made with kind 2, which is exported as a VTODO and not as a
        // VEVENT.
        QCOMPARE(exported(diary.dm, {2}).count("BEGIN:VTODO"), 1);
        QCOMPARE(exported(diary.dm, {2}).count("BEGIN:VEVENT"), 0);
    }

    void exportCanBeCancelled()
    {
        const FixedClock clock(kNow);
        Diary diary;
        finishWizard(diary.dm, pages(0, "Első"), {});
        finishWizard(diary.dm, pages(1, "Második"), {});
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const IcsExportResult result =
            ExportIcs(diary.dm, {}, buffer, [](int done, int) { return done < 1; });
        QCOMPARE(result.status, IcsExportResult::Status::Cancelled);
        QCOMPARE(result.written, 1);
        // A cancel is not an error, so it has no error text.
        QVERIFY(IcsExportErrorText(result).isEmpty());
    }

    // Files of other programs take the nearest Zirpa form; the report names
    // what could not be kept, in the user's words.
    void otherProgramsEntries_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("report");
        // Of the two alarms, the one a day before, 1440 minutes, is kept and the 15-minute one is
        // reported with its moment, so "first" means first to fire, not first in the file. DTEND
        // gives 90 minutes.
        QTest::newRow("time zone from its VTIMEZONE, two alarms")
            << kNewYorkZone +
                   "BEGIN:VEVENT\r\nUID:ny@other\r\nDTSTAMP:20250101T000000Z\r\n"
                   "DTSTART;TZID=America/New_York:20250610T090000\r\n"
                   "DTEND;TZID=America/New_York:20250610T103000\r\nSUMMARY:Hívás New Yorkba\r\n"
                   "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nDESCRIPTION:x\r\nEND:"
                   "VALARM\r\n"
                   "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-P1D\r\nEND:VALARM\r\nEND:VEVENT\r\n"
            << "kind 0 | 2025-06-10 15:00:00 .. 2025-06-10 15:00:00 | 90 min | alert 1 1440 1 - | "
               "rule tip=0 ho=- hoig=- nap=- napig=- hetnap=- hetnapig=- hn=0000000 | prio 3 | cat "
               "- | done -"
            << QStringList{"Új teendőként került a naplóba.",
                           "A további, 2025. 06. 10. 14:45 időpontú figyelmeztetés nem vehető át: "
                           "csak az első figyelmeztetés kerül át."};
        // The zone exists only in the file, so its fixed offset is taken from the VTIMEZONE and
        // then converted to local time.
        QTest::newRow("zone only the file defines")
            << kOwnZone + "BEGIN:VEVENT\r\nUID:own@other\r\nDTSTART;TZID=Customized Time "
                          "Zone:20250115T120000\r\n"
                          "SUMMARY:Saját zóna\r\nEND:VEVENT\r\n"
            << "kind 0 | 2025-01-15 10:00:00 .. 2025-01-15 10:00:00 | 0 min | alert 0 - 1 - | "
               "rule tip=0 ho=- hoig=- nap=- napig=- hetnap=- hetnapig=- hn=0000000 | prio 3 | cat "
               "- | done -"
            << QStringList{"Új teendőként került a naplóba."};
        // An unknown TZID keeps the wall-clock time unchanged, 12:00, and the report says so.
        QTest::newRow("unknown zone is read as local time")
            << QByteArray(
                   "BEGIN:VEVENT\r\nUID:z@other\r\nDTSTART;TZID=Nowhere/Else:20250115T120000\r\n"
                   "SUMMARY:Sehol\r\nEND:VEVENT\r\n")
            << "kind 0 | 2025-01-15 12:00:00 .. 2025-01-15 12:00:00 | 0 min | alert 0 - 1 - | "
               "rule tip=0 ho=- hoig=- nap=- napig=- hetnap=- hetnapig=- hn=0000000 | prio 3 | cat "
               "- | done -"
            << QStringList{
                   "Új teendőként került a naplóba.",
                   "Ismeretlen időzóna (Nowhere/Else): az időpontok helyi időként kerültek át."};
        // A Z time is UTC and converted to local; DURATION gives 45 minutes; PRIORITY 2 becomes
        // prio 5, while entries without PRIORITY get 3.
        QTest::newRow("UTC time in summer")
            << QByteArray("BEGIN:VEVENT\r\nUID:utc@other\r\nDTSTART:20250701T120000Z\r\n"
                          "DURATION:PT45M\r\nSUMMARY:Nyári UTC\r\nPRIORITY:2\r\nEND:VEVENT\r\n")
            << "kind 0 | 2025-07-01 14:00:00 .. 2025-07-01 14:00:00 | 45 min | alert 0 - 1 - | "
               "rule tip=0 ho=- hoig=- nap=- napig=- hetnap=- hetnapig=- hn=0000000 | prio 5 | cat "
               "- | done -"
            << QStringList{"Új teendőként került a naplóba."};
        // An all-day event becomes kind 1 ending at 23:59:59. Its alarm four hours before the
        // day's midnight start becomes alert 3, one day before at 20:00; LOCATION has no column
        // and is reported.
        QTest::newRow("all-day event, alarm the evening before")
            << QByteArray("BEGIN:VEVENT\r\nUID:day@other\r\nDTSTART;VALUE=DATE:20250612\r\n"
                          "DTEND;VALUE=DATE:20250613\r\nSUMMARY:Egész nap\r\nLOCATION:Szeged\r\n"
                          "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT4H\r\nEND:VALARM\r\nEND:"
                          "VEVENT\r\n")
            << "kind 1 | 2025-06-12 00:00:00 .. 2025-06-12 23:59:59 | 0 min | alert 3 - 1 20:00 | "
               "rule tip=0 ho=- hoig=- nap=- napig=- hetnap=- hetnapig=- hn=0000000 | prio 3 | cat "
               "- | done -"
            << QStringList{"Új teendőként került a naplóba.",
                           "A(z) LOCATION mező nem vehető át: Szeged"};
        // An all-day DTEND is exclusive: ending on the 15th makes the 14th the last day, and a
        // span of several days becomes kind 4.
        QTest::newRow("all-day event of three days")
            << QByteArray("BEGIN:VEVENT\r\nUID:days@other\r\nDTSTART;VALUE=DATE:20250612\r\n"
                          "DTEND;VALUE=DATE:20250615\r\nSUMMARY:Hosszú hétvége\r\nEND:VEVENT\r\n")
            << "kind 4 | 2025-06-12 00:00:00 .. 2025-06-14 23:59:59 | 0 min | alert 0 - 1 - | "
               "rule tip=0 ho=- hoig=- nap=- napig=- hetnap=- hetnapig=- hn=0000000 | prio 3 | cat "
               "- | done -"
            << QStringList{"Új teendőként került a naplóba."};
        // FREQ=WEEKLY without BYDAY takes the start's weekday, a Tuesday, as hetnap 2 and hn
        // 0100000; the excluded dates cannot be kept and are listed.
        QTest::newRow("weekly with excluded dates")
            << QByteArray("BEGIN:VEVENT\r\nUID:ex@other\r\nDTSTART:20250114T100000\r\n"
                          "RRULE:FREQ=WEEKLY\r\nEXDATE:20250121T100000,20250128T100000\r\n"
                          "SUMMARY:Kedd\r\nEND:VEVENT\r\n")
            << "kind 0 | 2025-01-14 10:00:00 .. 2025-01-14 10:00:00 | 0 min | alert 0 - 1 - | "
               "rule tip=3 ho=- hoig=- nap=- napig=- hetnap=2 hetnapig=- hn=0100000 | prio 3 | cat "
               "- | done -"
            << QStringList{
                   "Új teendőként került a naplóba.",
                   "A sorozatból kihagyott alkalmak nem vehetők át: 2025. 01. 21., 2025. 01. 28."};
        // COUNT=5 daily from the 20th ends on the 24th; the rule is kept without an end and that
        // day is reported.
        QTest::newRow("count becomes the series' last day")
            << QByteArray("BEGIN:VEVENT\r\nUID:count@other\r\nDTSTART:20250120T080000\r\n"
                          "RRULE:FREQ=DAILY;COUNT=5\r\nSUMMARY:Öt reggel\r\nEND:VEVENT\r\n")
            << "kind 0 | 2025-01-20 08:00:00 .. 2025-01-20 08:00:00 | 0 min | alert 0 - 1 - | "
               "rule tip=1 ho=- hoig=- nap=- napig=- hetnap=- hetnapig=- hn=1111111 | prio 3 | cat "
               "- | done -"
            << QStringList{
                   "Új teendőként került a naplóba.",
                   "A sorozat vége (2025. 01. 24.) nem vehető át: a teendő vég nélkül ismétlődik."};
        // The start moves to the first occurrence after kNow: the 13th is 378 days, 54 weeks,
        // after the first start, an even number of weeks, so it lies on the fortnightly cycle.
        QTest::newRow("series long past starts at its current occurrence")
            << QByteArray("BEGIN:VEVENT\r\nUID:past@other\r\nDTSTART:20240101T100000\r\n"
                          "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO\r\nSUMMARY:Régi "
                          "sorozat\r\nEND:VEVENT\r\n")
            << "kind 0 | 2025-01-13 10:00:00 .. 2025-01-13 10:00:00 | 0 min | alert 0 - 1 - | "
               "rule tip=4 ho=- hoig=- nap=- napig=- hetnap=1 hetnapig=- hn=1000000 | prio 3 | cat "
               "- | done -"
            << QStringList{
                   "Új teendőként került a naplóba.",
                   "A sorozat 2024. 01. 01. óta tart; a korábbi alkalmak kimaradtak, az első "
                   "átvett alkalom: 2025. 01. 13."};
        // UNTIL has already passed, so only the first occurrence is stored, without a rule, and
        // the last one is reported.
        QTest::newRow("series that ended is kept once")
            << QByteArray("BEGIN:VEVENT\r\nUID:ended@other\r\nDTSTART:20240101T100000\r\n"
                          "RRULE:FREQ=MONTHLY;UNTIL=20240601T000000Z\r\nSUMMARY:Lezárult\r\nEND:"
                          "VEVENT\r\n")
            << "kind 0 | 2024-01-01 10:00:00 .. 2024-01-01 10:00:00 | 0 min | alert 0 - 1 - | "
               "rule tip=0 ho=- hoig=- nap=- napig=- hetnap=- hetnapig=- hn=0000000 | prio 3 | cat "
               "- | done -"
            << QStringList{"Új teendőként került a naplóba.",
                           "A sorozat véget ért (utolsó alkalma: 2024. 06. 01.); csak az első "
                           "alkalma került át, ismétlődés nélkül."};
        // BYMONTHDAY=31 skips shorter months in the file, while the stored rule with nap 31 falls
        // on their last day; the report states the difference.
        QTest::newRow("monthly on the 31st skips short months in the file")
            << QByteArray("BEGIN:VEVENT\r\nUID:m31@other\r\nDTSTART:20250131T090000\r\n"
                          "RRULE:FREQ=MONTHLY;BYMONTHDAY=31\r\nSUMMARY:Hó vége\r\nEND:VEVENT\r\n")
            << "kind 0 | 2025-01-31 09:00:00 .. 2025-01-31 09:00:00 | 0 min | alert 0 - 1 - | "
               "rule tip=5 ho=- hoig=- nap=31 napig=- hetnap=- hetnapig=- hn=0000000 | prio 3 | "
               "cat - | done -"
            << QStringList{
                   "Új teendőként került a naplóba.",
                   "A rövidebb hónapokban az ismétlődés a hónap utolsó napjára esik; a fájl "
                   "szerint ott elmaradna."};
        // A rule with no stored form makes the entry one-time, with the rule text in the report.
        QTest::newRow("rule Zirpa has not")
            << QByteArray("BEGIN:VEVENT\r\nUID:tue@other\r\nDTSTART:20250211T100000\r\n"
                          "RRULE:FREQ=MONTHLY;BYDAY=2TU\r\nSUMMARY:Második kedd\r\nEND:VEVENT\r\n")
            << "kind 0 | 2025-02-11 10:00:00 .. 2025-02-11 10:00:00 | 0 min | alert 0 - 1 - | "
               "rule tip=0 ho=- hoig=- nap=- napig=- hetnap=- hetnapig=- hn=0000000 | prio 3 | cat "
               "- | done -"
            << QStringList{
                   "Új teendőként került a naplóba.",
                   "Az ismétlődési szabály (FREQ=MONTHLY;BYDAY=2TU) nem vehető át, a teendő "
                   "egyszeri lett."};
        // DUE with a time gives kind 2 with no start and keeps only the day; PRIORITY 1 becomes 5;
        // of two categories the existing one is kept and the other reported, not created;
        // COMPLETED becomes a local moment.
        QTest::newRow("completed to-do with categories and a deadline time")
            << QByteArray("BEGIN:VTODO\r\nUID:todo@other\r\nDUE:20250120T170000\r\nPRIORITY:1\r\n"
                          "CATEGORIES:Otthon,munka\r\nSTATUS:COMPLETED\r\n"
                          "COMPLETED:20250105T100000Z\r\nSUMMARY:Számla\r\nEND:VTODO\r\n")
            << "kind 2 | - .. 2025-01-20 23:59:59 | 0 min | alert 0 - 1 - | "
               "rule tip=0 ho=- hoig=- nap=- napig=- hetnap=- hetnapig=- hn=0000000 | prio 5 | cat "
               "munka | "
               "done 2025-01-05 11:00:00"
            << QStringList{"Új teendőként került a naplóba.",
                           "Csak a nap vehető át, az időpont (2025. 01. 20. 17:00) nem.",
                           "A(z) Otthon kategória nem vehető át."};
        // A VTODO with only an all-day DTSTART becomes kind 3 with no end, and its single unknown
        // category is created.
        QTest::newRow("to-do in a new category")
            << QByteArray("BEGIN:VTODO\r\nUID:new@other\r\nDTSTART;VALUE=DATE:20250301\r\n"
                          "CATEGORIES:Kert\r\nSUMMARY:Metszés\r\nEND:VTODO\r\n")
            << "kind 3 | 2025-03-01 00:00:00 .. - | 0 min | alert 0 - 1 - | "
               "rule tip=0 ho=- hoig=- nap=- napig=- hetnap=- hetnapig=- hn=0000000 | prio 3 | cat "
               "Kert | done -"
            << QStringList{"Új teendőként került a naplóba.", "Új kategória jött létre: Kert"};
    }

    void otherProgramsEntries()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, row);
        QFETCH(QStringList, report);
        const FixedClock clock(kNow);
        Diary diary;
        const IcsImportResult result = ImportIcs(diary.dm, calendar(body));
        QVERIFY(result.ok());
        QCOMPARE(result.entries.size(), 1);
        const QVector<TodoRecord> rows = diary.records();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(described(rows[0], diary.dm), row);
        QCOMPARE(result.entries[0].lines(), report);
        QCOMPARE(result.entries[0].todoId, rows[0].id);
        // The stored alert_next must agree with ComputeAlertNext applied to the stored fields.
        QCOMPARE(rows[0].alert_next,
                 ComputeAlertNext(rows[0].kindValue(), rows[0].datum_tol, rows[0].ido_tol,
                                  rows[0].datum_ig, rows[0].alert_tip, rows[0].alert_elotte,
                                  rows[0].alert_nappalelotte, rows[0].alert_ido));
    }

    void changedOccurrencesAndOtherEntriesAreReported()
    {
        const FixedClock clock(kNow);
        Diary diary;
        // The second VEVENT reuses the series' UID with a RECURRENCE-ID, one changed occurrence;
        // the VJOURNAL is neither a to-do nor an event.
        const QByteArray text = calendar(
            "BEGIN:VEVENT\r\nUID:s@other\r\nDTSTART:20250203T090000\r\nRRULE:FREQ=WEEKLY\r\n"
            "SUMMARY:Hétfő\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:s@other\r\nRECURRENCE-ID:20250210T090000\r\n"
            "DTSTART:20250211T090000\r\nSUMMARY:Hétfő helyett kedd\r\nEND:VEVENT\r\n"
            "BEGIN:VJOURNAL\r\nUID:j@other\r\nSUMMARY:Napló\r\nEND:VJOURNAL\r\n");
        const IcsImportResult result = ImportIcs(diary.dm, text);
        QVERIFY(result.ok());
        // The changed occurrence adds no row and is reported on the series' entry; the journal
        // goes into the file-level notes.
        QCOMPARE(diary.count(), 1);
        QCOMPARE(result.entries.size(), 1);
        QVERIFY(result.entries[0].lines().contains(
            "A sorozat egy módosított alkalma (2025. 02. 10.) nem vehető át."));
        QCOMPARE(
            IcsNoteTexts(result.notes),
            QStringList{"1 olyan bejegyzés kimaradt, amely sem teendő, sem esemény (pl. napló)."});
    }

    void reportSpeaksTheUsersLanguage()
    {
        // The folder holds the language files scanFolder loads; IcsNoteText follows the language
        // current when it runs, as the two calls after switching show.
        TempProgramFolder folder(TempProgramFolder::WithLanguages);
        Languages::instance().scanFolder(folder.path());
        Languages::instance().setLanguage(1033);
        QCOMPARE(IcsNoteText({IcsNoteKind::TimeNotKept, {"17:00"}}),
                 QStringLiteral("Only the day can be kept, not the time (17:00)."));
        Languages::instance().setLanguage(1031);
        QCOMPARE(IcsNoteText({IcsNoteKind::Skipped, {}}),
                 QStringLiteral("Bereits im Terminkalender; unverändert gelassen."));
    }

    void duplicateUidIsUpdatedOnlyWhenConfirmed_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("leiras");
        QTest::addColumn<int>("updated");
        QTest::addColumn<int>("skipped");
        QTest::newRow("yes replaces") << true << "Második változat" << 1 << 0;
        QTest::newRow("no keeps") << false << "Első változat" << 0 << 1;
    }

    void duplicateUidIsUpdatedOnlyWhenConfirmed()
    {
        QFETCH(bool, answer);
        QFETCH(QString, leiras);
        QFETCH(int, updated);
        QFETCH(int, skipped);
        const FixedClock clock(kNow);
        Diary diary;
        // The first import stores the row with the file's UID and no PRIORITY, so prioritas is 3.
        QVERIFY(ImportIcs(diary.dm, calendar(calendarEvent("same@other", "Első változat"))).ok());
        const qint64 id = diary.records().first().id;
        QVector<IcsExistingTodo> asked;
        IcsImportOptions options;
        // The callback records each row it is asked about and gives the row's answer; it must be
        // asked exactly once, with both descriptions.
        options.confirmUpdate = [&](const IcsExistingTodo& existing) {
            asked << existing;
            return answer;
        };
        const IcsImportResult result = ImportIcs(
            diary.dm, calendar(calendarEvent("same@other", "Második változat", "PRIORITY:1\r\n")),
            options);
        QVERIFY(result.ok());
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].id, id);
        QCOMPARE(asked[0].storedLeiras, QStringLiteral("Első változat"));
        QCOMPARE(asked[0].fileLeiras, QStringLiteral("Második változat"));
        QCOMPARE(IcsUpdateQuestion(asked[0]),
                 QStringLiteral("A(z) \"Első változat\" teendő már szerepel a naplóban.\n"
                                "Felülírja a fájlban lévő \"Második változat\" változattal?"));
        QCOMPARE(result.added, 0);
        QCOMPARE(result.updated, updated);
        QCOMPARE(result.skipped, skipped);
        const QVector<TodoRecord> rows = diary.records();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].id, id);
        QCOMPARE(rows[0].leiras, std::optional(leiras));
        // PRIORITY:1 arrives as 5 only when the update is accepted; otherwise the first import's 3
        // stays.
        QCOMPARE(rows[0].prioritas, std::optional(answer ? 5 : 3));
        // The UID stays the file's either way.
        QCOMPARE(rows[0].uid, std::optional(QStringLiteral("same@other")));
    }

    // A row exported without a uid is known again by the UID made for it.
    void ownExportIsKnownAgainInTheSameDiary()
    {
        const FixedClock clock(kNow);
        Diary diary;
        finishWizard(diary.dm, pages(1, "Saját"), {});
        int asked = 0;
        IcsImportOptions options;
        options.confirmUpdate = [&](const IcsExistingTodo&) {
            ++asked;
            return true;
        };
        // The row has no uid, but the UID derived for it in the file identifies it, so the user is
        // asked once and the row is updated, not duplicated.
        const IcsImportResult result = ImportIcs(diary.dm, exported(diary.dm), options);
        QVERIFY(result.ok());
        QCOMPARE(asked, 1);
        QCOMPARE(result.updated, 1);
        QCOMPARE(diary.count(), 1);
        // The derived UID is still not written to the row.
        QVERIFY(!diary.records().first().uid);
    }

    // A file cut short, a cancel half-way: the diary stays as it was.
    void failedImportStoresNothing()
    {
        const FixedClock clock(kNow);
        Diary source;
        finishWizard(source.dm, pages(0, "Egy"), QStringLiteral("munka"));
        finishWizard(source.dm, pages(1, "Kettő"), {});
        finishWizard(source.dm, pages(2, "Három"), {});
        const QByteArray text = exported(source.dm);

        Diary diary;
        // Two thirds of the text stops part-way, without the END lines, and the whole file is
        // refused.
        const IcsImportResult cut = ImportIcs(diary.dm, text.left(text.size() * 2 / 3));
        QCOMPARE(cut.status, IcsImportResult::Status::Broken);
        QCOMPARE(
            IcsImportErrorText(cut),
            QStringLiteral("A naptárfájl sérült vagy csonka, ezért semmi sem került a naplóba."));

        QByteArray withNewCategory = text;
        // A category that does not exist yet, so a partly done import would leave it behind.
        withNewCategory.replace("CATEGORIES:munka", "CATEGORIES:Új kategória");
        IcsImportOptions options;
        // Progress allows the first two steps and refuses at done 2.
        options.progress = [](int done, int) { return done < 2; };
        const IcsImportResult cancelled = ImportIcs(diary.dm, withNewCategory, options);
        QCOMPARE(cancelled.status, IcsImportResult::Status::Cancelled);
        QVERIFY(cancelled.entries.isEmpty());
        QCOMPARE(diary.count(), 0);
        // Only the two categories Diary made.
        QCOMPARE(diary.count(QStringLiteral("kategoria")), 2);
        // The writers lock is released after a cancel, and below after a storage failure too.
        QVERIFY(!diary.dm.writers.isHeld());

        // The storage refuses the last row: the first two and the new category go too.
        diary.dm.DB.exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON todo WHEN "
                           "NEW.leiras = 'Három' BEGIN SELECT RAISE(ABORT, 'tele'); END"));
        const IcsImportResult failed = ImportIcs(diary.dm, withNewCategory);
        QCOMPARE(failed.status, IcsImportResult::Status::StorageFailed);
        QVERIFY(IcsImportErrorText(failed).startsWith(
            QStringLiteral("Az importálás nem sikerült, a napló nem változott:\n")));
        QCOMPARE(diary.count(), 0);
        QCOMPARE(diary.count(QStringLiteral("kategoria")), 2);
        QVERIFY(!diary.dm.writers.isHeld());
    }

    // Whatever the bytes, the import ends with a result, and a refused file
    // stores nothing.
    void badInput_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<IcsImportResult::Status>("status");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("leiras"); // of the one row, when it is checked
        using S = IcsImportResult::Status;
        const QByteArray ok = calendarEvent("u1@other", "Rendben");
        QTest::newRow("empty") << QByteArray() << S::NotCalendar << 0 << QString();
        QTest::newRow("plain text")
            << QByteArray("Kedves Naplo!\nMa esett.\n") << S::NotCalendar << 0 << QString();
        // The explicit length keeps the leading zero bytes, 3 + 15 = 18; built from the literal
        // alone the array would end at the first zero.
        QTest::newRow("binary") << QByteArray("\x00\x01\x02"
                                              "BEGIN:VCALENDAR",
                                              18)
                                << S::NotCalendar << 0 << QString();
        QTest::newRow("a card, not a calendar")
            << QByteArray("BEGIN:VCARD\r\nFN:Béla\r\nEND:VCARD\r\n") << S::NotCalendar << 0
            << QString();
        // BEGIN:VCALENDAR without its END counts as broken, not as something other than a
        // calendar.
        QTest::newRow("no end") << QByteArray("BEGIN:VCALENDAR\r\n" + ok) << S::Broken << 0
                                << QString();
        // 60 bytes stop inside the VEVENT.
        QTest::newRow("cut inside an entry")
            << calendar(ok).left(60) << S::Broken << 0 << QString();
        // A thousand nested VEVENTs are refused as broken and store nothing.
        QTest::newRow("nested a thousand deep")
            << calendar(QByteArray("BEGIN:VEVENT\r\n").repeated(1000) +
                        QByteArray("END:VEVENT\r\n").repeated(1000))
            << S::Broken << 0 << QString();
        // The first fold splits a two-byte UTF-8 character between its bytes, and the second
        // continuation starts with a tab; unfolding must join the bytes before decoding for the
        // expected description to come out.
        QTest::newRow("folded in the middle of a letter")
            << calendar("BEGIN:VEVENT\r\nUID:f@o\r\nSUMMARY:\xc3\r\n "
                        "\x81rv\xc3\xadzt\r\n\t\xc5\xb1r\xc5\x91\r\n"
                        "DTSTART:20250301T100000\r\nEND:VEVENT\r\n")
            << S::Imported << 1 << "Árvíztűrő";
        // Bare LF line ends, one lone CR and no final line end still yield the entry.
        QTest::newRow("bare line feeds and a lone carriage return")
            << QByteArray("BEGIN:VCALENDAR\nBEGIN:VEVENT\rUID:lf@o\nDTSTART:20250301T100000\n"
                          "SUMMARY:Sorvégek\nEND:VEVENT\nEND:VCALENDAR")
            << S::Imported << 1 << QString();
        // The text is all ASCII, so its UTF-16 form has one unit per byte and size() × 2 bytes
        // copy it whole after the byte-order mark.
        QTest::newRow("UTF-16 with its byte-order mark")
            << QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char*>(
                                                       QString::fromUtf8(calendar(ok)).utf16()),
                                                   calendar(ok).size() * 2)
            << S::Imported << 1 << QString();
        // Bytes that are not valid UTF-8 in the summary still import.
        QTest::newRow("bad UTF-8") << calendar(calendarEvent("bad@o", "Hib\xe1s sz\xf6veg"))
                                   << S::Imported << 1 << QString();
        QTest::newRow("a line of a megabyte")
            << calendar(calendarEvent("long@o", QByteArray(1024 * 1024, 'x'))) << S::Imported << 1
            << QString();
        // A rule stepping every second without an end still ends in one imported row.
        QTest::newRow("a recurrence every second without end")
            << calendar(calendarEvent("sec@o", "Másodpercenként", "RRULE:FREQ=SECONDLY\r\n"))
            << S::Imported << 1 << QString();
        // A zone whose rule changes the offset every second from 1900 on; the entry using it still
        // imports.
        QTest::newRow("a time zone that changes every second")
            << calendar("BEGIN:VTIMEZONE\r\nTZID:Busy\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0100\r\n"
                        "TZOFFSETTO:+0200\r\nDTSTART:19000101T000000\r\nRRULE:FREQ=SECONDLY\r\n"
                        "END:STANDARD\r\nEND:VTIMEZONE\r\n"
                        "BEGIN:VEVENT\r\nUID:busy@o\r\nDTSTART;TZID=Busy:20250301T100000\r\n"
                        "SUMMARY:Zóna\r\nEND:VEVENT\r\n")
            << S::Imported << 1 << QString();
        // A DURATION far beyond any date the calendar holds still gives one row.
        QTest::newRow("an all-day event longer than the calendar")
            << calendar("BEGIN:VEVENT\r\nUID:far@o\r\nDTSTART;VALUE=DATE:20250301\r\n"
                        "DURATION:P99999999D\r\nSUMMARY:Örökké\r\nEND:VEVENT\r\n")
            << S::Imported << 1 << QString();
        // The lambda runs at once to build 400 entries, each with its own unknown TZID, and all
        // 400 are stored.
        QTest::newRow("a different unknown zone for every entry") << [] {
            QByteArray entries;
            for (int i = 0; i < 400; ++i)
                entries += "BEGIN:VEVENT\r\nUID:z" + QByteArray::number(i) +
                           "\r\nDTSTART;TZID=Zone " + QByteArray::number(i) +
                           ":20250301T100000\r\nEND:VEVENT\r\n";
            return calendar(entries);
        }() << S::Imported << 400 << QString();
        QTest::newRow("fifty megabytes of lines outside any entry")
            << calendar(QByteArray("junk\r\n").repeated(50 * 1024 * 1024 / 6)) << S::Imported << 0
            << QString();
        // A million X-A lines in one entry exceed the entry length limit, and the whole file is
        // refused.
        QTest::newRow("an entry of a million lines")
            << calendar("BEGIN:VEVENT\r\nUID:big@o\r\nDTSTART:20250301T100000\r\n" +
                        QByteArray("X-A:b\r\n").repeated(1000000) + "END:VEVENT\r\n")
            << S::EntryTooLong << 0 << QString();
        // A hundred thousand entries exceed the entry count limit; none is stored.
        QTest::newRow("a hundred thousand entries")
            << calendar(
                   QByteArray("BEGIN:VEVENT\r\nUID:x\r\nDTSTART:20250301T100000\r\nEND:VEVENT\r\n")
                       .repeated(100000))
            << S::TooManyEntries << 0 << QString();
        QTest::newRow("over the size limit")
            << calendar(QByteArray(ics::kMaxInputBytes, ' ')) << S::TooLarge << 0 << QString();
    }

    void badInput()
    {
        QFETCH(QByteArray, data);
        QFETCH(IcsImportResult::Status, status);
        QFETCH(int, rows);
        QFETCH(QString, leiras);
        const FixedClock clock(kNow);
        Diary diary;
        const IcsImportResult result = ImportIcs(diary.dm, data);
        QCOMPARE(result.status, status);
        QCOMPARE(diary.count(), rows);
        if (!leiras.isEmpty())
            QCOMPARE(diary.records().first().leiras, std::optional(leiras));
        // ok() must agree with the error text: a refused import has one, an accepted import none.
        QCOMPARE(result.ok(), IcsImportErrorText(result).isEmpty());
    }

    void badTextIsReportedAndLongTextShortened()
    {
        const FixedClock clock(kNow);
        Diary diary;
        // A 300-letter SUMMARY and a CONTACT in single-byte text that is not valid UTF-8.
        const QByteArray text =
            calendar("BEGIN:VEVENT\r\nUID:t@o\r\nDTSTART:20250301T100000\r\nSUMMARY:" +
                     QByteArray(300, 'a') +
                     "\r\nCONTACT:Hib\xe1s \xfcgyint\xe9z\xf5 neve hossz\xfa\r\nEND:VEVENT\r\n");
        const IcsImportResult result = ImportIcs(diary.dm, text);
        QVERIFY(result.ok());
        const TodoRecord r = diary.records().first();
        // The description is cut to 255 characters.
        QCOMPARE(r.leiras, std::optional(QString(255, u'a')));
        QCOMPARE(r.ugyintezo->size(), 20);
        // Invalid bytes become the replacement character, and the name is cut to 20 characters.
        QVERIFY(r.ugyintezo->contains(QChar::ReplacementCharacter));
        // Notes come in the order summary shortened, clerk shortened, invalid text, the first two
        // with the limit they applied.
        QCOMPARE(result.entries[0].notes,
                 (QVector<IcsNote>{{IcsNoteKind::SummaryShortened, {"255"}},
                                   {IcsNoteKind::ClerkShortened, {"20"}},
                                   {IcsNoteKind::InvalidText, {}}}));
    }
};

// QTEST_MAIN builds the application object and runs the slots; the .moc include supplies
// meta-object code for the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestICalendar)
#include "tst_icalendar.moc"
