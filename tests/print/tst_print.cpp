/*
 * Tests printing by building list reports and week grids and checking the result. Each document is
 * either written to PDF through the TFPP_ablak preview, where the text pdftotext extracts is
 * searched, or painted into an image, where pixels are sampled at millimetre positions. BlankPages
 * supplies only a page count, which is enough to drive the preview's page buttons. When writing or
 * extracting fails, writtenPdf yields an empty string, so the text checks then fail. These checks
 * need the pdftotext program on the path.
 */
#include "common/Clock.h"
#include "common/Languages.h"
#include "common/TextConstants.h"
#include "model/ListQuery.h"
#include "print/GridPrint.h"
#include "print/ListReport.h"
#include "print/TFPP_ablak.h"
#include "storage/TDM.h"
#include "support/RecordingPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TodoRows.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Wednesday 9 December 2026.
const DateTimeValue kToday = dtv::encode(2026, 12, 9);

// A document of n empty pages, for the preview's controls.
class BlankPages : public PrintDocument
{
public:
    explicit BlankPages(int pages) : m_pages(pages) {}
    [[nodiscard]] int pageCount() const override { return m_pages; }
    // Page size is in millimetres: A4 portrait, which pageImage turns into 840 × 1188 pixels.
    [[nodiscard]] QSizeF pageSizeMm() const override { return {210, 297}; }
    [[nodiscard]] int bigZoomPercent() const override { return 200; }
    void paintPage(QPainter&, int, double) const override {}

private:
    int m_pages;
};

// The text of a PDF as pdftotext lays it out.
QString pdfText(const QString& file)
{
    QProcess process;
    // -layout keeps each printed line in reading order, which the order checks rely on, and "-"
    // sends the text to standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // A run longer than 20 s or a non-zero exit yields an empty string, so a broken or missing
    // pdftotext fails the callers' contains checks instead of hanging.
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString writtenPdf(const PrintDocument& document, const QTemporaryDir& dir)
{
    TFPP_ablak preview(document, -1);
    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    // Text is read only when writePdf reports success, so no earlier file's content is ever
    // checked.
    return preview.writePdf(file) ? pdfText(file) : QString();
}

// Every field except the description, the done flag and the deadline mark is fixed, so each test
// varies only what it checks.
ListReportRow row(const QString& text, bool done = false, DeadlineMark mark = DeadlineMark::None)
{
    ListReportRow r;
    r.mikor = QStringLiteral("ma 10:00");
    r.kategoria = QStringLiteral("munka");
    r.leiras = text;
    r.ugyintezo = QStringLiteral("Anna");
    r.done = done;
    r.mark = mark;
    return r;
}

// The page drawn at 4 pixels a millimetre.
QImage pageImage(const PrintDocument& document, int page)
{
    constexpr double pxPerMm = 4.0;
    const QSizeF size = document.pageSizeMm();
    // Worked number: 210 × 297 mm at 4 px/mm gives 840 × 1188 pixels, with fractions truncated.
    QImage image(QSize(int(size.width() * pxPerMm), int(size.height() * pxPerMm)),
                 QImage::Format_RGB32);
    // The white fill lets unpainted areas compare equal to Qt::white in the pixel checks.
    image.fill(Qt::white);
    QPainter painter(&image);
    document.paintPage(painter, page, pxPerMm);
    return image;
}

} // namespace

class TestPrint : public QObject
{
    Q_OBJECT

private slots:
    // The printed headings checked below come from Languages, which is reset once before any test
    // runs.
    void initTestCase() { Languages::instance().reset(); }
    void listReportPrintsEveryListedRow();
    void emptyListPrintsTitleAndHeadings();
    void longDescriptionContinuesOnTheNextPage();
    void doneRowsAndDeadlineColoursOnThePage();
    void pageButtonsFollowThePageCount_data();
    void pageButtonsFollowThePageCount();
    void gridPagesFollowTheRowLength_data();
    void gridPagesFollowTheRowLength();
    void pdfThatCannotBeWrittenLeavesNothing();
};

void TestPrint::listReportPrintsEveryListedRow()
{
    FixedClock clock(kToday + dtv::encodeTime(9, 0));
    TempProgramFolder folder;
    TDM dm;
    dm.openMain(folder.path());
    // Deadlines in reverse order of the ids: the list sorts by deadline.
    for (int i = 60; i >= 1; --i) {
        // Zero-padding to two digits makes 7 print as "feladat 07", so searching for "feladat 1"
        // can't match inside "feladat 10". Only row 7 gets a done date.
        AddTodo(dm, {{"leiras", QStringLiteral("feladat %1").arg(i, 2, 10, QLatin1Char('0'))},
                     {"tip", 1},
                     {"datum_tol", kToday + i},
                     {"ido_tol", 0.0},
                     {"datum_ig", kToday + i},
                     {"ido_ig", dtv::kEndOfDay},
                     {"elintezve", i == 7 ? QVariant(kToday) : QVariant()}});
    }
    // showDone keeps the done row 7 in the list and All applies no date filter, so all 60 rows
    // come back.
    ListFilter filter;
    filter.showDone = true;
    filter.when = ListFilter::All;
    const QVector<ListReportRow> rows =
        ListReport::ReadRows(dm.DB, BuildListQueryText(filter, kToday), filter.when);
    QCOMPARE(rows.size(), 60);
    // A subtitle index of 0 prints no subtitle (checked just below), while index 6 later puts its
    // text in parentheses.
    const ListReport report(rows, ListReport::SubtitleFor(0, QStringLiteral("mindegyiket")));
    QVERIFY(report.pageCount() >= 2);

    QTemporaryDir dir;
    const QString text = writtenPdf(report, dir);
    QVERIFY2(text.contains(QStringLiteral("Teendők")), qPrintable(text.left(300)));
    QVERIFY(!text.contains(QStringLiteral("(mindegyiket)")));
    // One line per row, in list order (the done one last, as the list puts it).
    int at = -1;
    // Starting at -1 lets the first row be found at offset 0. Each following row must appear after
    // the previous one, and the done row 7 is checked last.
    for (int i = 1; i <= 60; ++i) {
        if (i == 7)
            continue;
        const int next = text.indexOf(QStringLiteral("feladat %1").arg(i, 2, 10, QLatin1Char('0')));
        QVERIFY2(next > at, qPrintable(QStringLiteral("feladat %1").arg(i)));
        at = next;
    }
    QVERIFY(text.indexOf(QStringLiteral("feladat 07")) > at);
    // Every page carries its own page number line.
    for (int page = 1; page <= report.pageCount(); ++page)
        QVERIFY(text.contains(QStringLiteral("Oldalszám: %1").arg(page)));

    // A "when" item puts its text under the title.
    const ListReport filtered(rows.mid(0, 3), ListReport::SubtitleFor(6, QStringLiteral("héten el kell intézni")));
    QVERIFY(writtenPdf(filtered, dir).contains(QStringLiteral("(héten el kell intézni)")));
}

void TestPrint::emptyListPrintsTitleAndHeadings()
{
    // Even an empty list has one page, carrying the title and the column headings.
    const ListReport report({}, QString());
    QCOMPARE(report.pageCount(), 1);
    QTemporaryDir dir;
    const QString text = writtenPdf(report, dir);
    for (const char* expected : {"Teendők", "Időpont", "Kategória", "Leírás", "Ügyintéző", "Oldalszám: 1"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
}

void TestPrint::longDescriptionContinuesOnTheNextPage()
{
    QString words;
    // Each word is "szó" plus four digits and a space, 8 characters, so 1250 words make exactly
    // 10000 characters.
    for (int i = 0; i < 1250; ++i)
        words += QStringLiteral("szó%1 ").arg(i, 4, 10, QLatin1Char('0'));
    QVERIFY(words.size() >= 10000);
    const ListReport report({row(QStringLiteral("első")), row(words), row(QStringLiteral("utolsó"))},
                            QString());
    QVERIFY(report.pageCount() >= 2);
    QTemporaryDir dir;
    const QString text = writtenPdf(report, dir);
    // No word is lost at a page break.
    for (int i = 0; i < 1250; ++i)
        QVERIFY2(text.contains(QStringLiteral("szó%1").arg(i, 4, 10, QLatin1Char('0'))),
                 qPrintable(QString::number(i)));
    // The row after the long one starts only after its last word, so the continuation keeps the
    // row order.
    QVERIFY(text.indexOf(QStringLiteral("utolsó")) > text.indexOf(QStringLiteral("szó1249")));
}

void TestPrint::doneRowsAndDeadlineColoursOnThePage()
{
    const ListReport report({row(QStringLiteral("lejárt"), false, DeadlineMark::Overdue),
                             row(QStringLiteral("hamarosan"), false, DeadlineMark::DueSoon),
                             row(QStringLiteral("kész munka vége"), true, DeadlineMark::None)},
                            QString());
    // Page 0 is drawn at 4 px/mm, so a position in millimetres is multiplied by 4 and truncated.
    const QImage page = pageImage(report, 0);
    // The first band starts below the title (13.5 mm) and the headings (7.9 mm).
    const double firstBand = 10 + 13.5 + 7.9;
    const auto pixel = [&page](double xMm, double yMm) {
        return page.pixelColor(int(xMm * 4), int(yMm * 4));
    };
    // Worked number: x = 46.9 mm gives pixel 187, and y = 37.4 mm gives pixel 149. The overdue row
    // is red, the due-soon row yellow, and the done row without a mark stays white.
    QCOMPARE(pixel(10 + 6.9 + 30, firstBand + 6.0), QColor(255, 0, 0));
    QCOMPARE(pixel(10 + 6.9 + 30, firstBand + 7.4 + 6.0), QColor(255, 255, 0));
    QCOMPARE(pixel(10 + 6.9 + 30, firstBand + 2 * 7.4 + 6.0), QColor(Qt::white));
    // The done row's description is crossed by one unbroken silver line.
    const int top = int((firstBand + 2 * 7.4 + 1.1) * 4);
    const int bottom = int((firstBand + 2 * 7.4 + 5.5) * 4);
    int longestRun = 0;
    for (int y = top; y <= bottom; ++y) {
        int run = 0;
        // Columns run from 77.7 mm to 117.7 mm, which is pixels 310 to 469.
        for (int x = int((10 + 67.7) * 4); x < int((10 + 67.7 + 40) * 4); ++x) {
            const QColor c = page.pixelColor(x, y);
            // A run counts consecutive non-white pixels whose red channel lies between 120 and
            // 230. Black text (red 0) and any other pixel reset it to 0.
            run = c != QColor(Qt::white) && c.red() > 120 && c.red() < 230 ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
        }
    }
    // More than 40 pixels is a line longer than 10 mm without a gap.
    QVERIFY2(longestRun > 40, qPrintable(QString::number(longestRun)));
}

void TestPrint::pageButtonsFollowThePageCount_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("stepButtons");
    QTest::addColumn<bool>("endButtons");
    // One page hides all navigation, two pages show the step buttons, and three pages also show
    // the first and last buttons.
    QTest::newRow("one page") << 1 << false << false;
    QTest::newRow("two pages") << 2 << true << false;
    QTest::newRow("three pages") << 3 << true << true;
}

void TestPrint::pageButtonsFollowThePageCount()
{
    QFETCH(int, pages);
    QFETCH(bool, stepButtons);
    QFETCH(bool, endButtons);
    const BlankPages document(pages);
    TFPP_ablak preview(document, 230);
    QCOMPARE(!preview.Label2->isHidden(), stepButtons);
    QCOMPARE(!preview.SBbalra->isHidden(), stepButtons);
    QCOMPARE(!preview.SBjobbra->isHidden(), stepButtons);
    QCOMPARE(!preview.SBelso->isHidden(), endButtons);
    QCOMPARE(!preview.SButolso->isHidden(), endButtons);
    // A fresh preview starts at the Wide zoom.
    QCOMPARE(preview.zoom(), TFPP_ablak::Zoom::Wide);
    // "PDF fájl" is always there to print on.
    QCOMPARE(preview.CBprinter->itemText(preview.CBprinter->count() - 1), TFPP_ablak::pdfItemText());
    // With one page, both clicks must leave the current page at 0, since pages - 1 is 0.
    preview.SButolso->click();
    QCOMPARE(preview.currentPage(), pages - 1);
    preview.SBelso->click();
    QCOMPARE(preview.currentPage(), 0);
}

void TestPrint::gridPagesFollowTheRowLength_data()
{
    QTest::addColumn<int>("granularity");
    QTest::addColumn<int>("pages");
    // Shorter rows need more of them per day. At 5 minutes the grid spreads over 6 pages, while 30
    // and 60 minutes fit on one.
    QTest::newRow("60 minutes") << 60 << 1;
    QTest::newRow("30 minutes") << 30 << 1;
    QTest::newRow("15 minutes") << 15 << 2;
    QTest::newRow("5 minutes") << 5 << 6;
}

void TestPrint::gridPagesFollowTheRowLength()
{
    QFETCH(int, granularity);
    QFETCH(int, pages);
    QVector<QDate> week;
    for (int i = 0; i < 7; ++i)
        week << QDate(2026, 12, 13).addDays(i);
    Appointment a;
    a.description = QStringLiteral("fogorvos");
    a.start = dtv::encode(2026, 12, 15, 14, 0);
    // Times are day fractions, so 1/24 is one hour, from 14:00 to 15:00.
    a.end = a.start + 1.0 / 24;
    const GridPrint print(week, {a}, granularity);
    QCOMPARE(print.pageCount(), pages);
    QVERIFY(print.landscape());
    QTemporaryDir dir;
    const QString text = writtenPdf(print, dir);
    QVERIFY(text.contains(QStringLiteral("Teendők")));
    QVERIFY(text.contains(QStringLiteral("fogorvos")));
    // The title is printed once per page, so its count equals the page count.
    QCOMPARE(text.count(QStringLiteral("Teendők")), pages);
}

void TestPrint::pdfThatCannotBeWrittenLeavesNothing()
{
    // Prompted messages are collected in prompts.prompter.messages so they can be counted.
    RecordingPrompterScope prompts;
    const BlankPages document(1);
    TFPP_ablak preview(document, -1);
    QTemporaryDir dir;
    // The "nincs" subfolder doesn't exist in the fresh temporary folder, so the PDF can't be
    // created there.
    const QString missingFolder = dir.filePath(QStringLiteral("nincs/lista.pdf"));
    QVERIFY(!preview.writePdf(missingFolder));
    // A failed write reports exactly one message and leaves no partial file.
    QCOMPARE(prompts.prompter.messages.size(), 1);
    QVERIFY(!QFile::exists(missingFolder));
    // Cancelling the file dialog prints nothing and says nothing.
    preview.CBprinter->setCurrentIndex(preview.CBprinter->count() - 1);
    QVERIFY(!preview.printDocument());
    // The count stays at the one message from the failed write.
    QCOMPARE(prompts.prompter.messages.size(), 1);
    // No file of any name appeared in the folder.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// QTEST_MAIN creates a full application object, which the preview's widgets need.
QTEST_MAIN(TestPrint)
#include "tst_print.moc"
