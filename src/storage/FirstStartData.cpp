/*
 * Seeds a newly created diary: an optional language taken from defaults.ini, then six categories
 * and eight example to-dos written through the TDM table cursors inside one transaction. The
 * language step runs first and outside the transaction, so applyLanguage has switched the language
 * before ConstText turns the category and example constants into text. The ids of the inserted
 * categories are passed on, so each example points at its category's row and two settings record
 * the Holiday and Run ids. On a ZirpaError both cursors are closed before the error goes on.
 */
#include "storage/FirstStartData.h"

#include "common/Clock.h"
#include "common/Languages.h"
#include "common/TextConstants.h"
#include "common/ZirpaError.h"
#include "storage/Settings.h"
#include "storage/TDM.h"
#include "storage/Transaction.h"

#include <QFile>
#include <QTextStream>

#include <array>
#include <optional>

namespace {

struct FirstCategory
{
    const char16_t* constant;
    int kep;
};

// In list order (ord 1 to 6).
constexpr std::array<FirstCategory, 6> kCategories = {{
    {u"SXZirpaCategoryNameWork", 92},
    {u"SXZirpaCategoryNameHousehold", 7},
    {u"SXZirpaCategoryNameFun", 72},
    {u"SXZirpaCategoryNameHoliday", 103},
    {u"SXZirpaCategoryNameSport", 17},
    {u"SXZirpaCategoryNameRun", 118},
}};
// Positions in kCategories, used to pick an id from the array appendCategories fills; the order
// must stay the same as kCategories.
enum CategoryIndex { Work, Household, Fun, Holiday, Sport, Run };

struct Example
{
    const char16_t* constant;
    CategoryIndex category;
    int tip;
    std::optional<DateTimeValue> datumTol, idoTol, datumIg, idoIg;
    int prioritas;
    std::optional<DateTimeValue> elintezve;
    DateTimeValue letrehozva;
    int duration;
};

// One minute as a fraction of a day, the unit of DateTimeValue arithmetic here: today + 2 is two
// days later, now - 3 * kMinute is three minutes earlier.
constexpr double kMinute = 1.0 / (24 * 60);

DateTimeValue firstSaturdayFrom(DateTimeValue today)
{
    // For a dayOfWeek value of 0 to 6 the offset is 0 to 6 days; a value of 6 gives 0, so today
    // itself counts. Example: a value of 2 gives (6 - 2 + 7) % 7 = 4 days ahead.
    return today + (6 - dtv::dayOfWeek(today) + 7) % 7;
}

void appendCategories(TDM& dm, std::array<qint64, 6>& ids)
{
    TableCursor& t = dm.Tkategoria;
    t.open();
    for (size_t i = 0; i < kCategories.size(); ++i) {
        t.append();
        t.setValue(QStringLiteral("nev"), ConstText(kCategories[i].constant));
        t.setValue(QStringLiteral("kep"), kCategories[i].kep);
        t.setValue(QStringLiteral("ord"), int(i) + 1);
        t.post();
        // ids[i] pairs with kCategories[i], so a CategoryIndex later picks the matching row.
        ids[i] = t.lastInsertId();
    }
    t.close();
}

void setDate(TableCursor& t, const char* field, const std::optional<DateTimeValue>& value)
{
    // An unset date is not written at all, so the column keeps whatever append gave it.
    if (value)
        t.setValue(QLatin1StringView(field), *value);
}

void appendExamples(TDM& dm, const std::array<qint64, 6>& categoryIds)
{
    const DateTimeValue today = Today();
    const DateTimeValue now = Now();
    const QDate date = dtv::toDate(today);
    // Both days fall in the current month, even when they are already past.
    const DateTimeValue day11 = dtv::fromDate(QDate(date.year(), date.month(), 11));
    const DateTimeValue day17 = dtv::fromDate(QDate(date.year(), date.month(), 17));
    const DateTimeValue saturday = firstSaturdayFrom(today);
    const auto at = [](int h, int m) { return dtv::encodeTime(h, m); };

    // Creation stamps step back from now by 1, 2, 3, 4, 7, 8 and 10 minutes and 4 days, so the
    // examples get distinct creation times. Only the last two carry an elintezve date; the sixth
    // has no dates at all.
    const Example examples[] = {
        {u"SXZirpaExample1",
         Work,
         0,
         today + 2,
         at(15, 0),
         today + 2,
         at(15, 0),
         5,
         {},
         now - kMinute,
         120},
        {u"SXZirpaExample2",
         Fun,
         0,
         today + 4,
         at(20, 15),
         today + 4,
         at(20, 15),
         3,
         {},
         now - 2 * kMinute,
         180},
        {u"SXZirpaExample3",
         Sport,
         0,
         today + 4,
         at(18, 0),
         today + 4,
         at(18, 0),
         3,
         {},
         now - 3 * kMinute,
         90},
        {u"SXZirpaExample4",
         Household,
         0,
         saturday,
         at(10, 30),
         saturday,
         at(10, 30),
         3,
         {},
         now - 4 * kMinute,
         60},
        {u"SXZirpaExample5",
         Household,
         4,
         day11,
         0.0,
         day17,
         dtv::kEndOfDay,
         3,
         {},
         now - 7 * kMinute,
         15},
        {u"SXZirpaExample6", Work, 5, {}, {}, {}, {}, 3, {}, now - 8 * kMinute, 480},
        {u"SXZirpaExample7", Work, 0, today - 1, at(12, 0), today - 1, at(12, 0), 3,
         now - 60 * kMinute, now - 4, 5},
        {u"SXZirpaExample8", Work, 1, today - 2, 0.0, today - 2, dtv::kEndOfDay, 3, now - 2,
         now - 10 * kMinute, 45},
    };

    TableCursor& t = dm.Ttodo;
    t.open();
    for (size_t i = 0; i < std::size(examples); ++i) {
        const Example& e = examples[i];
        t.append();
        t.setValue(QStringLiteral("leiras"), ConstText(e.constant));
        t.setValue(QStringLiteral("ugyintezo"), QStringLiteral(""));
        t.setValue(QStringLiteral("kategoria"), categoryIds[e.category]);
        t.setValue(QStringLiteral("tip"), e.tip);
        setDate(t, "datum_tol", e.datumTol);
        setDate(t, "ido_tol", e.idoTol);
        setDate(t, "datum_ig", e.datumIg);
        setDate(t, "ido_ig", e.idoIg);
        t.setValue(QStringLiteral("prioritas"), e.prioritas);
        setDate(t, "elintezve", e.elintezve);
        t.setValue(QStringLiteral("letrehozva"), e.letrehozva);
        t.setValue(QStringLiteral("duration"), e.duration);
        // These are positions in examples, its fourth and fifth entries; reordering the array
        // means moving these checks too.
        if (i == 3) { // the weekly shopping: every Saturday
            t.setValue(QStringLiteral("ism_tip"), 3);
            t.setValue(QStringLiteral("ism_hetnap"), 6);
            t.setValue(QStringLiteral("ism_hn6"), true);
        } else if (i == 4) { // the meter reading: between the 11th and the 17th of every month
            t.setValue(QStringLiteral("ism_tip"), 5);
            t.setValue(QStringLiteral("ism_nap"), 11);
            t.setValue(QStringLiteral("ism_nap_ig"), 17);
        }
        t.post();
    }
    t.close();
}

} // namespace

int LanguageOfDefaultsFile(const QString& fileName)
{
    QFile file(fileName);
    // A file that cannot be opened raises instead of giving 0.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ZirpaError(QStringLiteral("%1: %2").arg(fileName, file.errorString()));
    int lcid = 0;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // Any line holding "LID=" matches, yet the code is read from its fifth character on; a
        // later match replaces an earlier one.
        if (line.contains(u"LID="))
            lcid = LcidOfLanguageCode(line.mid(4).trimmed());
    }
    return lcid;
}

void CreateFirstStartData(TDM& dm, const QString& programFolder,
                          const std::function<void()>& applyLanguage)
{
    // programFolder is joined as it is, so it must end with a separator.
    const QString defaults = programFolder + QStringLiteral("defaults.ini");
    if (ReadInt(dm, SettingKey::lang) == 0 && QFile::exists(defaults)) {
        const int lcid = LanguageOfDefaultsFile(defaults);
        if (lcid != 0)
            WriteSetting(dm, SettingKey::lang, lcid);
        // The file goes even when it names no language, so it is read on this first start only.
        QFile::remove(defaults);
        applyLanguage();
    }

    Transaction transaction(dm.DB);
    try {
        std::array<qint64, 6> categoryIds{};
        appendCategories(dm, categoryIds);
        WriteSetting(dm, SettingKey::nevnap_kategoria, categoryIds[Holiday]);
        WriteSetting(dm, SettingKey::futtatas_kategoria, categoryIds[Run]);
        appendExamples(dm, categoryIds);
        WriteSetting(dm, SettingKey::reg_dl, true);
        transaction.commit();
    } catch (const ZirpaError&) {
        dm.Tkategoria.close();
        dm.Ttodo.close();
        throw;
    }
}
