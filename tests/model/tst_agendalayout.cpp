/*
 * Checks the day-column agenda geometry. AgendaLayout maps minutes of the day to rows and pixels
 * for a given granularity, lays out one column's items in lanes with rectangles, and hit-tests
 * those rectangles. AgendaDrag snaps moving and resizing to whole rows, across days.
 * WithWorkingHourSettings and TopRowKeepingGridFilled are checked as plain functions. The helpers
 * read a column from a short text and print placements back as text, so each data row reads as a
 * small schedule with its expected result.
 */
#include "model/AgendaLayout.h"

#include <QStringList>
#include <QTest>

#include <vector>

// Both enums are QTest data columns, which needs them registered as metatypes.
Q_DECLARE_METATYPE(AgendaDragMode)
Q_DECLARE_METATYPE(AgendaHitPart)

namespace {

// "HH:MM" as minutes of the day; "24:00" is the day's end.
int minutes(const QString& hhmm)
{
    // E.g. 10:07 gives 607, 24:00 gives 1440 and 25:00 gives 1500; a missing part counts as 0.
    const QStringList parts = hhmm.split(u':');
    return parts.value(0).toInt() * 60 + parts.value(1).toInt();
}

// "1 09:00-12:00; 2 10:00-11:00; 3 23:00-24:00+" (a trailing + continues into the next day).
std::vector<AgendaItem> items(const QString& text)
{
    // "3 23:00-24:00+" becomes id 3, start 1380 and end 1440, with continuesNextDay set. The id
    // and span must be split by a single space, and the empty entry after a trailing ; is skipped.
    std::vector<AgendaItem> out;
    for (const QString& entry : text.split(u';', Qt::SkipEmptyParts)) {
        const QStringList idAndSpan = entry.trimmed().split(u' ');
        QString span = idAndSpan.value(1);
        AgendaItem item;
        item.continuesNextDay = span.endsWith(u'+');
        if (item.continuesNextDay)
            span.chop(1);
        item.id = idAndSpan.value(0).toInt();
        item.startMinute = minutes(span.section(u'-', 0, 0));
        item.endMinute = minutes(span.section(u'-', 1, 1));
        out.push_back(item);
    }
    return out;
}

// "id:lane/laneCount" per placement, in the order laid out.
QString lanes(const std::vector<AgendaPlacement>& placements)
{
    // Placements print in the order layoutColumn returns them, which the overlap rows show to be
    // the input order.
    QStringList out;
    for (const AgendaPlacement& p : placements)
        out << QStringLiteral("%1:%2/%3").arg(p.id).arg(p.lane).arg(p.laneCount);
    return out.join(u' ');
}

// "id:x,y,w,h" per placement.
QString rects(const std::vector<AgendaPlacement>& placements)
{
    QStringList out;
    for (const AgendaPlacement& p : placements)
        out << QStringLiteral("%1:%2,%3,%4,%5")
                   .arg(p.id)
                   .arg(p.rect.x)
                   .arg(p.rect.y)
                   .arg(p.rect.width)
                   .arg(p.rect.height);
    return out.join(u' ');
}

// The day each dragged item starts on; the drag rows give the other days as offsets from it.
const QDate kMonday(2025, 11, 24);

} // namespace

class TestAgendaLayout : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void rowCountPerGranularity_data();
    void rowCountPerGranularity();
    void verticalScale_data();
    void verticalScale();
    void overlapLanes_data();
    void overlapLanes();
    void rectangles_data();
    void rectangles();
    void hitTest_data();
    void hitTest();
    void drag_data();
    void drag();
    void dragCancelAndFinish();
    void workingHoursFromSettings_data();
    void workingHoursFromSettings();
    void topRowKeepsTheGridFilled_data();
    void topRowKeepsTheGridFilled();
};

void TestAgendaLayout::rows_data()
{
    QTest::addColumn<int>("granularity");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rowStart");

    struct Case
    {
        int granularity;
        int lastRow;
        int rowOf1007;
        int startOf1007;
    };
    // Each case gives the last row, 1440/g - 1, and the row and first minute of 10:07: for 5
    // minutes 607/5 = 121 and 121*5 = 605, for 15 minutes 607/15 = 40 and 40*15 = 600.
    for (const Case& c : {Case{5, 287, 121, 605}, Case{10, 143, 60, 600}, Case{15, 95, 40, 600},
                          Case{30, 47, 20, 600}, Case{60, 23, 10, 600}}) {
        const QByteArray g = QByteArray::number(c.granularity) + " min ";
        QTest::newRow(g + "00:00") << c.granularity << 0 << 0 << 0;
        QTest::newRow(g + "10:07") << c.granularity << 607 << c.rowOf1007 << c.startOf1007;
        // 23:59 and 24:00 both fall into the last row, whose first minute is 1440 - g. Minutes
        // outside the day are clamped to the first or last row.
        QTest::newRow(g + "23:59") << c.granularity << 1439 << c.lastRow << 1440 - c.granularity;
        QTest::newRow(g + "24:00 is the last row")
            << c.granularity << 1440 << c.lastRow << 1440 - c.granularity;
        QTest::newRow(g + "before the day") << c.granularity << -30 << 0 << 0;
        QTest::newRow(g + "after the day")
            << c.granularity << 2000 << c.lastRow << 1440 - c.granularity;
    }
    // A granularity other than 5, 10, 15, 30 or 60 behaves as 60, so 607 lands in row 10 at 600,
    // and 1439 in row 23 at 1380.
    QTest::newRow("an unknown granularity is 60 minutes") << 7 << 607 << 10 << 600;
    QTest::newRow("no granularity is 60 minutes") << 0 << 1439 << 23 << 1380;
}

void TestAgendaLayout::rows()
{
    QFETCH(int, granularity);
    QFETCH(int, minute);
    QFETCH(int, row);
    QFETCH(int, rowStart);
    const AgendaLayout layout(granularity);
    QCOMPARE(layout.rowOfMinute(minute), row);
    QCOMPARE(layout.firstMinuteOfRow(row), rowStart);
    // The row's own first minute lies in the row.
    QCOMPARE(layout.rowOfMinute(layout.firstMinuteOfRow(row)), row);
}

void TestAgendaLayout::rowCountPerGranularity_data()
{
    QTest::addColumn<int>("granularity");
    QTest::addColumn<int>("rowCount");
    // The row count is 1440 divided by the granularity; 45, which is not offered, falls back to 60
    // and gives 24 rows.
    QTest::newRow("5") << 5 << 288;
    QTest::newRow("10") << 10 << 144;
    QTest::newRow("15") << 15 << 96;
    QTest::newRow("30") << 30 << 48;
    QTest::newRow("60") << 60 << 24;
    QTest::newRow("45 is not offered") << 45 << 24;
}

void TestAgendaLayout::rowCountPerGranularity()
{
    QFETCH(int, granularity);
    QFETCH(int, rowCount);
    const AgendaLayout layout(granularity);
    QCOMPARE(layout.rowCount(), rowCount);
    // Row indexes are clamped too: row rowCount starts where the last row does, and row -1 where
    // the first does.
    QCOMPARE(layout.firstMinuteOfRow(rowCount), layout.firstMinuteOfRow(rowCount - 1));
    QCOMPARE(layout.firstMinuteOfRow(-1), 0);
}

void TestAgendaLayout::verticalScale_data()
{
    QTest::addColumn<int>("granularity");
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("minuteBack");

    // y is minute * rowHeight / granularity, truncated: 607 * 20 / 30 = 404.67 gives 404, and back
    // 404 * 30 / 20 = 606, so a round trip can lose a minute.
    QTest::newRow("30 min, 20 px: 10:00") << 30 << 20 << 600 << 400 << 600;
    QTest::newRow("30 min, 20 px: 10:07") << 30 << 20 << 607 << 404 << 606;
    // 24:00 gives y 432 with 18 px rows, but minuteAtY stops at 1439, the day's last minute. 1500
    // is first cut to 1440, so its y is 1440 * 16 / 15 = 1536, not 1600, and negative minutes give
    // y 0.
    QTest::newRow("60 min, 18 px: 24:00") << 60 << 18 << 1440 << 432 << 1439;
    QTest::newRow("15 min, 16 px: past the day") << 15 << 16 << 1500 << 1536 << 1439;
    QTest::newRow("5 min, 12 px: before the day") << 5 << 12 << -10 << 0 << 0;
}

void TestAgendaLayout::verticalScale()
{
    QFETCH(int, granularity);
    QFETCH(int, rowHeight);
    QFETCH(int, minute);
    QFETCH(int, y);
    QFETCH(int, minuteBack);
    const AgendaLayout layout(granularity);
    QCOMPARE(layout.yOfMinute(minute, rowHeight), y);
    QCOMPARE(layout.minuteAtY(y, rowHeight), minuteBack);
    QCOMPARE(layout.minuteAtY(-5, rowHeight), 0);
}

void TestAgendaLayout::overlapLanes_data()
{
    QTest::addColumn<int>("granularity");
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("lanes");

    // Every row uses geometry 0, 120, 20, and only lane and laneCount are printed. Items that
    // overlap, directly or through others, form a cluster. Each item takes the lowest free lane in
    // start order, and laneCount is the largest number of the cluster's items at any one moment.
    QTest::newRow("empty column") << 30 << ""
                                  << "";
    QTest::newRow("one item") << 30 << "4 09:00-10:00"
                              << "4:0/1";
    QTest::newRow("three overlapping") << 30 << "1 09:00-12:00; 2 10:00-11:00; 3 10:30-11:30"
                                       << "1:0/3 2:1/3 3:2/3";
    QTest::newRow("three overlapping given last first")
        << 30 << "3 10:30-11:30; 2 10:00-11:00; 1 09:00-12:00"
        << "3:2/3 2:1/3 1:0/3";
    // Ends are exclusive: an item ending at 10:00 does not overlap one starting at 10:00.
    QTest::newRow("ending where the next starts") << 30 << "1 09:00-10:00; 2 10:00-11:00"
                                                  << "1:0/1 2:0/1";
    // With equal starts the longer item is placed first, so item 1 (09:00-12:00) takes lane 0.
    // Item 3 at 10:00 takes lane 1, freed when item 2 ends.
    QTest::newRow("same start: the longer one first")
        << 30 << "2 09:00-10:00; 1 09:00-12:00; 3 10:00-11:00"
        << "2:1/2 1:0/2 3:1/2";
    // Item 3 starts at 10:15, after item 1 ended at 10:00, so it takes lane 0 again while item 2
    // still holds lane 1.
    QTest::newRow("a freed lane is taken again, the cluster keeps its width")
        << 30 << "1 09:00-10:00; 2 09:30-10:30; 3 10:15-11:00"
        << "1:0/2 2:1/2 3:0/2";
    QTest::newRow("two clusters of different widths")
        << 30
        << "1 08:00-10:00; 2 09:00-11:00; 3 11:00-12:00; 4 13:00-15:00; 5 13:30-14:30; "
           "6 14:00-16:00"
        << "1:0/2 2:1/2 3:0/1 4:0/3 5:1/3 6:2/3";
    // There are four items, but never more than two at once, so every lane count is 2.
    QTest::newRow("the widest moment sets the width, not the item count")
        << 30 << "1 08:00-12:00; 2 08:00-09:00; 3 09:00-10:00; 4 10:00-11:00"
        << "1:0/2 2:1/2 3:1/2 4:1/2";
    // With 60-minute rows, 10:00-10:05 is drawn from 10:00 to 11:00 and so overlaps 10:30; with
    // 5-minute rows it ends at 10:05 and does not.
    QTest::newRow("a short item is shown a row long") << 60 << "1 10:00-10:05; 2 10:30-11:00"
                                                      << "1:0/2 2:1/2";
    QTest::newRow("a short item within its row") << 5 << "1 10:00-10:05; 2 10:30-11:00"
                                                 << "1:0/1 2:0/1";
    // Both items are drawn in the last row, 23:00 to 24:00, so they share it side by side.
    QTest::newRow("a short item at the day's end is lifted into the last row")
        << 60 << "1 23:00-23:20; 2 23:50-24:00"
        << "1:0/2 2:1/2";
}

void TestAgendaLayout::overlapLanes()
{
    QFETCH(int, granularity);
    QFETCH(QString, items);
    QFETCH(QString, lanes);
    const std::vector<AgendaItem> column = ::items(items);
    QCOMPARE(::lanes(AgendaLayout(granularity).layoutColumn(column, {0, 120, 20})), lanes);
}

void TestAgendaLayout::rectangles_data()
{
    QTest::addColumn<int>("granularity");
    QTest::addColumn<int>("columnX");
    QTest::addColumn<int>("columnWidth");
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("rects");

    // Lanes split the column at columnX + width * lane / laneCount. y and height come from
    // yOfMinute of the start and end. E.g. 09:00-10:00 with 30-minute, 20 px rows gives y
    // 540*20/30 = 360 and height 40.
    QTest::newRow("alone: the whole column width") << 30 << 100 << 90 << 20 << "1 09:00-10:00"
                                                   << "1:100,360,90,40";
    // The boundaries are 100, 133, 166 and 200 (100*1/3 and 100*2/3, truncated), so the last lane
    // takes the remainder, 34 px.
    QTest::newRow("three lanes share the width exactly")
        << 30 << 100 << 100 << 20 << "1 09:00-12:00; 2 10:00-11:00; 3 10:30-11:30"
        << "1:100,360,33,120 2:133,400,33,40 3:166,420,34,40";
    // Height is y(end) - y(start), not a scaled duration. 09:10 gives 513, 10:05 gives 564 and
    // 10:40 gives 597, so item 1 is 51 high and item 2 starts on the pixel where item 1 stops.
    QTest::newRow("meeting items meet on the page")
        << 15 << 0 << 50 << 14 << "1 09:10-10:05; 2 10:05-10:40"
        << "1:0,513,50,51 2:0,564,50,33";
    // 10:07 gives y 404; anything shorter than a row, even zero minutes, is one row high.
    QTest::newRow("a short item is one row high") << 30 << 0 << 60 << 20 << "1 10:07-10:12"
                                                  << "1:0,404,60,20";
    QTest::newRow("a zero-length item is one row high") << 60 << 0 << 60 << 18 << "1 10:00-10:00"
                                                        << "1:0,180,60,18";
    // 23:55 alone would give 956, but a row-high box must end at the day's bottom, 960, so it
    // starts at 940, i.e. at 23:30.
    QTest::newRow("a short last item ends at the day's bottom")
        << 30 << 0 << 60 << 20 << "1 23:55-24:00"
        << "1:0,940,60,20";
    // 22:30 gives 405 and the day's bottom is 1440*18/60 = 432, so the height is 27.
    QTest::newRow("an item running to midnight ends at the day's bottom")
        << 60 << 0 << 60 << 18 << "1 22:30-24:00+"
        << "1:0,405,60,27";
    // The end 1500 is cut to 1440, so 23:00 gives y 414 and height 432 - 414 = 18.
    QTest::newRow("a span past the day is cut at its end") << 60 << 0 << 60 << 18 << "1 23:00-25:00"
                                                           << "1:0,414,60,18";
}

void TestAgendaLayout::rectangles()
{
    QFETCH(int, granularity);
    QFETCH(int, columnX);
    QFETCH(int, columnWidth);
    QFETCH(int, rowHeight);
    QFETCH(QString, items);
    QFETCH(QString, rects);
    const std::vector<AgendaItem> column = ::items(items);
    const AgendaColumnGeometry geometry{columnX, columnWidth, rowHeight};
    QCOMPARE(::rects(AgendaLayout(granularity).layoutColumn(column, geometry)), rects);
}

void TestAgendaLayout::hitTest_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<AgendaHitPart>("part");
    QTest::addColumn<int>("id");

    // Column at x 100, 80 wide, 60-minute rows 20 px high:
    // 7  09:00-11:00  x 100..139, y 180..219, lower band 216..219
    // 8  10:00-11:00  x 140..179, y 200..219
    // 9  13:00-13:10  x 100..179, y 260..279 (one row)
    // 10 22:00-24:00+ x 100..179, y 440..479, continues into the next day
    QTest::newRow("body") << 120 << 190 << AgendaHitPart::Body << 7;
    QTest::newRow("just above the lower band") << 120 << 215 << AgendaHitPart::Body << 7;
    // The lower band is a rectangle's last 4 pixels, 216 to 219 for a box ending before 220; hits
    // there report LowerEdge instead of Body.
    QTest::newRow("top of the lower band") << 120 << 216 << AgendaHitPart::LowerEdge << 7;
    QTest::newRow("last pixel of the lower band") << 139 << 219 << AgendaHitPart::LowerEdge << 7;
    QTest::newRow("right lane, body") << 140 << 205 << AgendaHitPart::Body << 8;
    QTest::newRow("right lane, lower band") << 179 << 218 << AgendaHitPart::LowerEdge << 8;
    QTest::newRow("below the items") << 120 << 220 << AgendaHitPart::None << -1;
    QTest::newRow("empty slot") << 150 << 190 << AgendaHitPart::None << -1;
    QTest::newRow("left of the column") << 99 << 190 << AgendaHitPart::None << -1;
    QTest::newRow("right of the column") << 180 << 205 << AgendaHitPart::None << -1;
    QTest::newRow("short item, body") << 150 << 270 << AgendaHitPart::Body << 9;
    QTest::newRow("short item, lower band") << 150 << 276 << AgendaHitPart::LowerEdge << 9;
    // Item 10 continues past midnight, so its bottom at 480 is not its end and has no LowerEdge
    // band.
    QTest::newRow("midnight is no end of a continuing item")
        << 150 << 478 << AgendaHitPart::Body << 10;
}

void TestAgendaLayout::hitTest()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(AgendaHitPart, part);
    QFETCH(int, id);
    const std::vector<AgendaItem> column =
        items("7 09:00-11:00; 8 10:00-11:00; 9 13:00-13:10; 10 22:00-24:00+");
    const std::vector<AgendaPlacement> placed =
        AgendaLayout(60).layoutColumn(column, {100, 80, 20});
    // hitTest is static and works on the placements alone; index is the position in placed, and
    // both index and id are -1 when nothing is hit.
    const AgendaHit hit = AgendaLayout::hitTest(placed, x, y);
    QCOMPARE(hit.part, part);
    QCOMPARE(hit.id, id);
    if (hit.part != AgendaHitPart::None)
        QCOMPARE(placed[size_t(hit.index)].id, id);
    else
        QCOMPARE(hit.index, -1);
}

void TestAgendaLayout::drag_data()
{
    QTest::addColumn<int>("granularity");
    QTest::addColumn<AgendaDragMode>("mode");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("grabDay"); // days after the item's day
    QTest::addColumn<QString>("grab");
    QTest::addColumn<int>("pointerDay");
    QTest::addColumn<int>("pointer"); // minutes, may lie outside the day
    QTest::addColumn<int>("newDay");
    QTest::addColumn<QString>("newStart");
    QTest::addColumn<int>("newDuration");

    const auto move = AgendaDragMode::Move;
    const auto resize = AgendaDragMode::Resize;
    // Move shifts the item by the pointer row's start minus the grabbed row's start, counting days
    // as 1440 minutes, and snaps from the item's own row. E.g. with 15-minute rows, 10:07 grabbed
    // at 10:10 (row 10:00) and dropped at 11:20 (row 11:15) moves 75 minutes from 10:00 to 11:15.
    // Within the grabbed row nothing changes, not even the snapping.
    QTest::newRow("move: nothing while in the grabbed row")
        << 15 << move << "10:07" << 30 << 0 << "10:10" << 0 << minutes("10:14") << 0 << "10:07"
        << 30;
    QTest::newRow("move: whole rows, onto a row boundary")
        << 15 << move << "10:07" << 30 << 0 << "10:10" << 0 << minutes("11:20") << 0 << "11:15"
        << 30;
    QTest::newRow("move: upwards, 5-minute rows") << 5 << move << "10:02" << 45 << 0 << "10:20" << 0
                                                  << minutes("09:58") << 0 << "09:35" << 45;
    QTest::newRow("move: to another day of the week")
        << 60 << move << "10:00" << 60 << 0 << "10:30" << 2 << minutes("14:30") << 2 << "14:00"
        << 60;
    // Grabbed in row 23:00; the pointer at 00:30 of the next day is 1440 + 30 - 1380 = 90 minutes
    // on, so the item starts at 00:30 of that day.
    QTest::newRow("move: across midnight into the next day's column")
        << 30 << move << "23:00" << 60 << 0 << "23:10" << 1 << minutes("00:40") << 1 << "00:30"
        << 60;
    // The start stays in the day, so the item keeps its column even though its end runs past
    // 24:00.
    QTest::newRow("move: to run past midnight in the same column")
        << 30 << move << "22:00" << 120 << 0 << "22:10" << 0 << minutes("23:40") << 0 << "23:30"
        << 120;
    // Grabbed at the next day's 00:00 row, with the pointer at the item's own day's 00:00 row:
    // that is 1440 minutes back, so 23:00 of the day before.
    QTest::newRow("move: grabbed in the next day's part, back a day")
        << 60 << move << "23:00" << 120 << 1 << "00:30" << 0 << minutes("00:30") << -1 << "23:00"
        << 120;
    // From row 04:00 to row 00:00 is -240 minutes, so 02:00 becomes -120, i.e. 22:00 of the
    // previous day.
    QTest::newRow("move: up past 00:00 into the day before")
        << 60 << move << "02:00" << 180 << 0 << "04:30" << 0 << minutes("00:10") << -1 << "22:00"
        << 180;
    // Resize sets the end to the end of the pointer's row, counted from the item's day. The
    // duration is that end minus the start, never below 0. E.g. with 10-minute rows, 10:44 lies in
    // row 10:40-10:50, so an item starting at 10:00 gets 50 minutes.
    QTest::newRow("resize: nothing while in the grabbed row")
        << 30 << resize << "10:00" << 60 << 0 << "10:58" << 0 << minutes("10:40") << 0 << "10:00"
        << 60;
    QTest::newRow("resize: 30 minutes longer") << 30 << resize << "10:00" << 60 << 0 << "10:58" << 0
                                               << minutes("11:20") << 0 << "10:00" << 90;
    QTest::newRow("resize: shorter, the end on a row boundary")
        << 10 << resize << "10:00" << 95 << 0 << "11:33" << 0 << minutes("10:44") << 0 << "10:00"
        << 50;
    // A pointer past the day, and the last row itself, both end the item at 24:00, 120 minutes
    // after 22:00.
    QTest::newRow("resize: below the last row ends at 24:00")
        << 15 << resize << "22:00" << 60 << 0 << "22:58" << 0 << 1500 << 0 << "22:00" << 120;
    QTest::newRow("resize: in the last row ends at 24:00")
        << 15 << resize << "22:00" << 60 << 0 << "22:58" << 0 << minutes("23:59") << 0 << "22:00"
        << 120;
    QTest::newRow("resize: above the start gives zero, never less")
        << 60 << resize << "10:00" << 60 << 0 << "10:59" << 0 << minutes("08:30") << 0 << "10:00"
        << 0;
    // 01:10 of the next day lies in row 01:00-02:00, which ends 1440 + 120 = 1560 minutes from the
    // item's day, so 23:00 lasts 180 minutes and keeps its day.
    QTest::newRow("resize: into the next day's column")
        << 60 << resize << "23:00" << 60 << 0 << "23:58" << 1 << minutes("01:10") << 0 << "23:00"
        << 180;
    // An earlier day puts the end above the start, which gives 0.
    QTest::newRow("resize: into an earlier day's column gives zero")
        << 60 << resize << "10:00" << 60 << 0 << "10:58" << -1 << minutes("12:00") << 0 << "10:00"
        << 0;
}

void TestAgendaLayout::drag()
{
    QFETCH(int, granularity);
    QFETCH(AgendaDragMode, mode);
    QFETCH(QString, start);
    QFETCH(int, duration);
    QFETCH(int, grabDay);
    QFETCH(QString, grab);
    QFETCH(int, pointerDay);
    QFETCH(int, pointer);
    QFETCH(int, newDay);
    QFETCH(QString, newStart);
    QFETCH(int, newDuration);

    // update returns the new span and current keeps it, original stays the span the drag began
    // with, and finish returns the last span and ends the drag.
    AgendaDrag drag(granularity);
    const AgendaSpan item{kMonday, minutes(start), duration};
    drag.begin(item, mode, kMonday.addDays(grabDay), minutes(grab));
    QVERIFY(drag.isActive());
    const AgendaSpan expected{kMonday.addDays(newDay), minutes(newStart), newDuration};
    QCOMPARE(drag.update(kMonday.addDays(pointerDay), pointer), expected);
    QCOMPARE(drag.current(), expected);
    QCOMPARE(drag.original(), item);
    QCOMPARE(drag.finish(), expected);
    QVERIFY(!drag.isActive());
}

void TestAgendaLayout::dragCancelAndFinish()
{
    const AgendaSpan item{kMonday, 600, 60};
    AgendaDrag drag(30);

    // 610 lies in row 600. The pointer at 730 on the next day is row 720, 1440 + 120 minutes on,
    // so 10:00 moves to 12:00 of that day.
    drag.begin(item, AgendaDragMode::Move, kMonday, 610);
    const AgendaSpan moved = drag.update(kMonday.addDays(1), 730);
    QCOMPARE(moved, (AgendaSpan{kMonday.addDays(1), 720, 60}));
    // Back into the grabbed row: the item is where it was.
    QCOMPARE(drag.update(kMonday, 620), item);
    QCOMPARE(drag.update(kMonday.addDays(1), 730), moved);
    // cancel returns the original span and makes it current again.
    QCOMPARE(drag.cancel(), item);
    QVERIFY(!drag.isActive());
    QCOMPARE(drag.current(), item);
    // Once ended, the pointer no longer changes anything.
    QCOMPARE(drag.update(kMonday.addDays(3), 100), item);

    // Grabbed at 655, in row 630. The pointer at 700 lies in row 690-720, so the end becomes 720
    // and the duration 120 minutes.
    drag.begin(item, AgendaDragMode::Resize, kMonday, 655);
    QCOMPARE(drag.update(kMonday, 700), (AgendaSpan{kMonday, 600, 120}));
    QCOMPARE(drag.finish(), (AgendaSpan{kMonday, 600, 120}));
    // After finish, updates return the finished span, and mode still reports Resize.
    QCOMPARE(drag.update(kMonday, 900), (AgendaSpan{kMonday, 600, 120}));
    QCOMPARE(drag.mode(), AgendaDragMode::Resize);

    // A start given past its day's end is counted in the day it falls on.
    drag.begin({kMonday, 1500, 30}, AgendaDragMode::Move, kMonday.addDays(1), 65);
    // 1500 on kMonday is 1440 + 60, so the original becomes 01:00 of the following day.
    QCOMPARE(drag.original(), (AgendaSpan{kMonday.addDays(1), 60, 30}));
}

void TestAgendaLayout::workingHoursFromSettings_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("bandStart");
    QTest::addColumn<int>("bandEnd");
    // From the band 08-17 the grid starts with.
    QTest::newRow("both hours") << 7 << 16 << 7 << 16;
    QTest::newRow("end past the day") << 7 << 24 << 7 << 17;
    QTest::newRow("negative start") << -1 << 20 << 8 << 20;
    QTest::newRow("the day's ends") << 0 << 23 << 0 << 23;
    QTest::newRow("neither") << 99 << -5 << 8 << 17;
}

void TestAgendaLayout::workingHoursFromSettings()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, bandStart);
    QFETCH(int, bandEnd);
    QCOMPARE(WithWorkingHourSettings(WorkingHours{}, start, end), (WorkingHours{bandStart, bandEnd}));
}

void TestAgendaLayout::topRowKeepsTheGridFilled_data()
{
    QTest::addColumn<int>("topRow");
    QTest::addColumn<int>("visibleRows");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("expected");
    // The top row is kept between 0 and rowCount - visibleRows + 1, here 15: 20 and 90 both come
    // back as 15, and when the 30 visible rows exceed the day's 24, it is 0.
    QTest::newRow("enough rows below") << 8 << 10 << 24 << 8;
    QTest::newRow("exactly enough") << 14 << 10 << 24 << 14;
    QTest::newRow("four rows left") << 20 << 10 << 24 << 15;
    QTest::newRow("past the last row") << 90 << 10 << 24 << 15;
    QTest::newRow("the day fits") << 3 << 30 << 24 << 0;
}

void TestAgendaLayout::topRowKeepsTheGridFilled()
{
    QFETCH(int, topRow);
    QFETCH(int, visibleRows);
    QFETCH(int, rowCount);
    QFETCH(int, expected);
    QCOMPARE(TopRowKeepingGridFilled(topRow, visibleRows, rowCount), expected);
}

QTEST_GUILESS_MAIN(TestAgendaLayout)
#include "tst_agendalayout.moc"
