#include "common/Clock.h"
#include "model/LinkImport.h"
#include "storage/Query.h"
#include "storage/TDM.h"
#include "support/TempProgramFolder.h"
#include "support/TodoRows.h"

#include <QTest>

namespace {

DateTimeValue day(int year, int month, int d)
{
    // Date only, at midnight, on the same value scale as the to-do's stored moments.
    return dtv::encode(year, month, d);
}

// The stored fields of a link's to-do as one line, so a table can say them.
QString fieldsOf(const LinkTodo& link)
{
    const TodoRecord& r = link.todo;
    // An absent moment prints as "-", so a missing field stays visible in the line.
    const auto moment = [](std::optional<DateTimeValue> v) {
        return v ? dtv::toDateTime(*v).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QStringLiteral("-");
    };
    const auto number = [](std::optional<int> v) { return v ? QString::number(*v) : QStringLiteral("-"); };
    // Fields in order: kind, text, start, end, the alert's kind, minutes, days and time, next
    // alert, user, category, priority and done state.
    return QStringLiteral("kind %1|%2|from %3|until %4|alert %5 %6 %7 %8|next %9|%10|%11|p%12|%13")
        .arg(r.kindValue())
        .arg(r.leiras.value_or(QString()))
        .arg(moment(r.datum_tol ? std::optional(*r.datum_tol + r.ido_tol.value_or(0)) : std::nullopt))
        .arg(moment(r.datum_ig ? std::optional(*r.datum_ig + r.ido_ig.value_or(0)) : std::nullopt))
        .arg(number(r.alert_tip))
        .arg(number(r.alert_elotte))
        .arg(number(r.alert_nappalelotte))
        .arg(moment(r.alert_ido ? std::optional(day(1899, 12, 30) + *r.alert_ido) : std::nullopt)
                 .right(8))
        .arg(moment(r.alert_next))
        .arg(r.ugyintezo.value_or(QString()))
        .arg(link.category)
        .arg(r.prioritas.value_or(0))
        .arg(link.done ? QStringLiteral("done") : QStringLiteral("pending"));
}

// Empty when the text is no zirpa link or when its items do not make a valid to-do.
std::optional<LinkTodo> read(const QString& text)
{
    const std::optional<ParsedLink> parsed = ParseZirpaLink(text);
    if (!parsed)
        return std::nullopt;
    return ReadLinkTodo(parsed->items);
}

} // namespace

class TestLinkImport : public QObject
{
    Q_OBJECT

private slots:
    void linksAndTheirToDos_data();
    void linksAndTheirToDos();
    void onlyZirpaLinksAreTaken();
    void importStoresOnceAndFindsTheCategory();
};

void TestLinkImport::linksAndTheirToDos_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("fields"); // empty: a wrong format
    // 1h gives alert kind 1 with a lead of 60 minutes, so next is 10:30 minus 60 minutes, 09:30;
    // priority 3 and pending are the defaults.
    QTest::newRow("moment, an hour's lead")
        << "zirpa://todo=Fogorvos&datetime=2025.3.5_10:30&alert=1h/"
        << "kind 0|Fogorvos|from 2025-03-05 10:30:00|until 2025-03-05 10:30:00|alert 1 60 - -|next 2025-03-05 09:30:00|||p3|pending";
    // A leading minus makes a deadline (kind 2) ending at the day's last second. y3 gives alert
    // kind 3 three days before at 09:00: 05-20 minus 3 days is 05-17. Underscores in values become
    // blanks.
    QTest::newRow("deadline, three days before at 9")
        << "zirpa://todo=Ad%C3%B3_bevall%C3%A1s&datetime=-2025.5.20.&alert=09:00y3"
        << "kind 2|Adó bevallás|from -|until 2025-05-20 23:59:59|alert 3 - 3 09:00:00|next 2025-05-17 09:00:00|||p3|pending";
    // y with no count means one day, so next is 05-19 at 08:15.
    QTest::newRow("the day before, no count")
        << "zirpa://todo=x&datetime=2025.5.20&alert=08:15y"
        << "kind 1|x|from 2025-05-20 00:00:00|until 2025-05-20 23:59:59|alert 3 - 1 08:15:00|next 2025-05-19 08:15:00|||p3|pending";
    // A trailing minus makes an open-ended kind 3 with no end and no alert.
    QTest::newRow("from a day") << "zirpa://todo=x&datetime=2025.5.20-"
                                << "kind 3|x|from 2025-05-20 00:00:00|until -|alert 0 - - -|next -|||p3|pending";
    // An interval's alert counts from its last day.
    QTest::newRow("interval, on the day at 7")
        << "zirpa://todo=x&datetime=2025.5.1-2025.5.14&alert=7:00d"
        << "kind 4|x|from 2025-05-01 00:00:00|until 2025-05-14 23:59:59|alert 2 - - 07:00:00|next 2025-05-14 07:00:00|||p3|pending";
    // Without a datetime the kind is 5, with no moments. duration and uid are accepted although
    // this line does not show them.
    QTest::newRow("any time, every other field")
        << "zirpa://todo=Szerződés&user=Kiss_Éva&category=munka&priority=5&status=done&duration=90&uid=abc_1"
        << "kind 5|Szerződés|from -|until -|alert 0 - - -|next -|Kiss Éva|munka|p5|done";
    // The text ends at ';', which separates items like '&'; the rest starts with a blank, has no
    // '=', and is dropped. Quotes are kept as plain text.
    QTest::newRow("a blank and SQL quotes stay text")
        << "zirpa://todo=O'Brien%22;%20DROP_TABLE_todo"
        << "kind 5|O'Brien\"|from -|until -|alert 0 - - -|next -|||p3|pending";
    QTest::newRow("a prefix of a name, an item without =")
        << "zirpa://todo=x;tod=y;justaword"
        << "kind 5|x|from -|until -|alert 0 - - -|next -|||p3|pending";
    // Escapes that are no UTF-8 are read as Latin-1, and stored as text.
    QTest::newRow("no UTF-8") << "zirpa://todo=%C3%28"
                              << "kind 5|Ã(|from -|until -|alert 0 - - -|next -|||p3|pending";
    // A trailing .html is removed from the last value.
    QTest::newRow(".html at the end") << "zirpa://todo=x.html"
                                      << "kind 5|x|from -|until -|alert 0 - - -|next -|||p3|pending";
    // Each of these links must be refused as a whole, giving an empty line.
    const char* const wrong[][2] = {
        {"alert without a date", "zirpa://todo=x&alert=1h"},
        {"priority 4", "zirpa://todo=x&priority=4"},
        {"status closed", "zirpa://todo=x&status=closed"},
        {"uid with a hyphen", "zirpa://todo=x&uid=a-b"},
        {"unknown name", "zirpa://todo=x&title=y"},
        {"no todo", "zirpa://datetime=2025.5.20"},
        {"31 April", "zirpa://todo=x&datetime=2025.4.31"},
        {"25 o'clock", "zirpa://todo=x&datetime=2025.4.3_25:00"},
        {"lead too long", "zirpa://todo=x&datetime=2025.4.3_10:00&alert=99999999n"},
        {"user too long", "zirpa://todo=x&user=abcdefghijklmnopqrstu"},
        {"no double slash", "zirpa:todo=x"},
    };
    for (const auto& [name, link] : wrong)
        QTest::newRow(name) << QString::fromUtf8(link) << QString();
    // 255 characters of text is the most accepted: one more refuses the link.
    QTest::newRow("256 characters") << "zirpa://todo=" + QString(256, u'a') << QString();
    QTest::newRow("255 characters")
        << "zirpa://todo=" + QString(255, u'a')
        << "kind 5|" + QString(255, u'a') + "|from -|until -|alert 0 - - -|next -|||p3|pending";
}

void TestLinkImport::linksAndTheirToDos()
{
    QFETCH(QString, link);
    QFETCH(QString, fields);
    const std::optional<LinkTodo> todo = read(link);
    QCOMPARE(todo ? fieldsOf(*todo) : QString(), fields);
}

void TestLinkImport::onlyZirpaLinksAreTaken()
{
    QVERIFY(!ParseZirpaLink(QStringLiteral("Zirpa://todo=x")));
    QVERIFY(!ParseZirpaLink(QStringLiteral("https://example.org/?todo=x")));
    QVERIFY(!ParseZirpaLink(QString()));
    // A lone "%" at the end is read without running past the text.
    const auto parsed = ParseZirpaLink(QStringLiteral("zirpa://todo=100%"));
    QVERIFY(parsed);
    QCOMPARE(LinkValue(parsed->items, QStringLiteral("TODO")), QStringLiteral("100%"));
    // Ten thousand items are no trouble.
    QString many = QStringLiteral("zirpa://todo=x");
    // 10000 extra tod items must still parse and read into a to-do.
    for (int i = 0; i < 10000; ++i)
        many += QStringLiteral("&tod=%1").arg(i);
    QVERIFY(read(many));
}

void TestLinkImport::importStoresOnceAndFindsTheCategory()
{
    // A fixed clock makes Now() a known value, so stored timestamps can be compared exactly.
    FixedClock clock(2026, 12, 13, 9, 0);
    TempProgramFolder folder;
    TDM dm;
    dm.openMain(folder.path());
    Query q(dm.DB);
    // A category whose name contains a blank, matched by a link that writes the blank as an
    // underscore.
    q.setSql("INSERT INTO kategoria (id, nev, kep, ord) VALUES (4, 'fontos munka', 92, 1)");
    q.exec();

    qint64 id = -1;
    const std::optional<LinkTodo> first =
        read(QStringLiteral("zirpa://todo=Jelentés&category=fontos_munka&uid=r42&status=done"));
    QVERIFY(first);
    QCOMPARE(ImportLinkTodo(dm, *first, &id), LinkImportOutcome::Imported);
    QCOMPARE(TodoField(dm, id, "kategoria").toInt(), 4);
    QCOMPARE(TodoField(dm, id, "letrehozva").toDouble(), Now());
    QCOMPARE(TodoField(dm, id, "elintezve").toDouble(), Now());
    QCOMPARE(TodoField(dm, id, "uid").toString(), QStringLiteral("r42"));
    QVERIFY(TodoField(dm, id, "run").isNull());
    // The same uid again is refused and stores nothing.
    QCOMPARE(ImportLinkTodo(dm, *first), LinkImportOutcome::Duplicate);
    // Without a uid, and with a category no one has, it imports every time.
    const std::optional<LinkTodo> plain = read(QStringLiteral("zirpa://todo=x&category=nincs_ilyen"));
    QVERIFY(plain);
    QCOMPARE(ImportLinkTodo(dm, *plain, &id), LinkImportOutcome::Imported);
    QVERIFY(TodoField(dm, id, "kategoria").isNull());
    QCOMPARE(TodoField(dm, id, "uid").toString(), QString());
    QCOMPARE(ImportLinkTodo(dm, *plain), LinkImportOutcome::Imported);
    q.setSql("SELECT COUNT(*) AS c FROM todo");
    q.open();
    // Three rows: the first import and the two plain ones; the refused duplicate added none.
    QCOMPARE(q.value("c").toInt(), 3);
}

QTEST_GUILESS_MAIN(TestLinkImport)
#include "tst_linkimport.moc"
