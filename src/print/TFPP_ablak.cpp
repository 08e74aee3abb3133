/*
 * A modal print preview. The left scroll area shows one page of a PrintDocument, rendered into an
 * image at the zoom's pixels per millimetre. The right panel offers page buttons, three zooms, a
 * printer choice and the print button. render is the single drawing path and runs on construction,
 * page change, zoom change and viewport resize. Printing reuses the document's paintPage for every
 * page on a QPrinter or a QPdfWriter, with pixels per millimetre taken from the device's
 * resolution. The dialog ends with kPrinted after a successful print and rejects on the back
 * button.
 */
#include "print/TFPP_ablak.h"

#include "common/ProgramPaths.h"
#include "common/TextConstants.h"
#include "common/ui/Help.h"
#include "common/ui/MessageBoxes.h"
#include "common/ui/Pictures.h"
#include "common/ui/Prompter.h"
#include "common/ui/TGomb.h"
#include "common/ui/WindowUtil.h"
#include "print/PrintDocument.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

constexpr int kPanelWidth = 140;
constexpr int kPdfResolution = 300;
// The PDF entry is found by its item data, not its translated text, so it is recognised in any
// language.
const QString kPdfItem = QStringLiteral("pdf"); // the item data of "PDF fájl"

// The four page buttons share a 30-pixel width and take the given object names.
QPushButton* pageButton(const char* name, const char* caption, QWidget* parent)
{
    auto* button = Named(new QPushButton(QString::fromUtf8(caption), parent), QString::fromUtf8(name));
    button->setFixedWidth(30);
    return button;
}

// One painter spans all pages, with newPage between them; for a document of no pages nothing is
// drawn.
void paintAllPages(const PrintDocument& document, QPagedPaintDevice& device, double pxPerMm)
{
    QPainter painter(&device);
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0)
            device.newPage();
        document.paintPage(painter, page, pxPerMm);
    }
}

// The layout is always A4 with no margins, turned by the document's proportions. Together with
// setFullPage on the printer, millimetre 0,0 is the paper's corner, as PrintDocument expects.
QPageLayout pageLayoutOf(const PrintDocument& document)
{
    return QPageLayout(QPageSize(QPageSize::A4),
                       document.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

TFPP_ablak::TFPP_ablak(const PrintDocument& document, int helpTopic, QWidget* parent)
    : QDialog(parent), m_document(document), m_helpTopic(helpTopic)
{
    setObjectName(QStringLiteral("TFPP_ablak"));
    // The preview stays above other windows while it is open.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(255, 203, 151));
    setPalette(background);
    setAutoFillBackground(true);

    auto* row = new QHBoxLayout(this);
    QRP = Named(new QScrollArea(this), QStringLiteral("QRP"));
    QRP->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QRP->setBackgroundRole(QPalette::Dark);
    QPalette silver = QRP->palette();
    silver.setColor(QPalette::Dark, QColor(192, 192, 192));
    QRP->setPalette(silver);
    pageView = new QLabel(QRP);
    pageView->setObjectName(QStringLiteral("pageView"));
    QRP->setWidget(pageView);
    // The filter on the viewport handles its resizes and wheel turns (see eventFilter).
    QRP->viewport()->installEventFilter(this);
    row->addWidget(QRP, 1);

    auto* panel = new QWidget(this);
    panel->setFixedWidth(kPanelWidth);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    SBvissza = new TGomb(QStringLiteral("SBvissza"), Pictures::button(QStringLiteral("vissza")), panel);
    column->addWidget(SBvissza);
    Pprinter = Named(new QWidget(panel), QStringLiteral("Pprinter"));
    auto* printer = new QVBoxLayout(Pprinter);
    printer->setContentsMargins(0, 8, 0, 0);
    Lprinter = Named(new QLabel(Pprinter), QStringLiteral("Lprinter"));
    Lprinter->setWordWrap(true);
    CBprinter = Named(new QComboBox(Pprinter), QStringLiteral("CBprinter"));
    printer->addWidget(Lprinter);
    printer->addWidget(CBprinter);
    column->addWidget(Pprinter);
    column->addSpacing(10);
    Label2 = Named(new QLabel(panel), QStringLiteral("Label2"));
    column->addWidget(Label2);
    auto* pages = new QHBoxLayout;
    SBelso = pageButton("SBelso", "<<", panel);
    SBbalra = pageButton("SBbalra", "<", panel);
    SBjobbra = pageButton("SBjobbra", ">", panel);
    SButolso = pageButton("SButolso", ">>", panel);
    for (QPushButton* b : {SBelso, SBbalra, SBjobbra, SButolso})
        pages->addWidget(b);
    column->addLayout(pages);
    column->addSpacing(10);
    Label1 = Named(new QLabel(panel), QStringLiteral("Label1"));
    column->addWidget(Label1);
    Gomb1 = Named(new QPushButton(panel), QStringLiteral("Gomb1"));
    Gomb2 = Named(new QPushButton(panel), QStringLiteral("Gomb2"));
    Gomb3 = Named(new QPushButton(panel), QStringLiteral("Gomb3"));
    for (QPushButton* b : {Gomb1, Gomb2, Gomb3})
        column->addWidget(b);
    column->addStretch(1);
    SBsugo = Named(new QToolButton(panel), QStringLiteral("SBsugo"));
    SBsugo->setIcon(Pictures::button(QStringLiteral("sugo")));
    SBsugo->setIconSize(QSize(24, 24));
    SBsugo->setAutoRaise(true);
    // Help is offered only for a topic of 0 or more, both by this button and by F1.
    SBsugo->setVisible(m_helpTopic >= 0);
    column->addWidget(SBsugo, 0, Qt::AlignLeft);
    SBok = new TGomb(QStringLiteral("SBok"), Pictures::button(QStringLiteral("nyomtat")), panel);
    column->addWidget(SBok);
    row->addWidget(panel);

    connect(SBvissza, &QPushButton::clicked, this, &QDialog::reject);
    connect(SBelso, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(SBbalra, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(SBjobbra, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(SButolso, &QPushButton::clicked, this,
            [this] { showPage(m_document.pageCount() - 1); });
    connect(Gomb1, &QPushButton::clicked, this, [this] { setZoom(Zoom::Full); });
    connect(Gomb2, &QPushButton::clicked, this, [this] { setZoom(Zoom::Wide); });
    connect(Gomb3, &QPushButton::clicked, this, [this] { setZoom(Zoom::Big); });
    // A cancelled or failed print keeps the dialog open.
    connect(SBok, &QPushButton::clicked, this, [this] {
        if (printDocument())
            done(kPrinted);
    });
    const auto help = [this] {
        if (m_helpTopic >= 0)
            ShowHelpTopic(m_helpTopic);
    };
    connect(SBsugo, &QToolButton::clicked, this, help);
    new QShortcut(QKeySequence(Qt::Key_F1), this, help);

    fillPrinters();
    retranslate();
    // One page: no page buttons; two: back and forth; more: to both ends too.
    const int count = m_document.pageCount();
    Label2->setVisible(count != 1);
    SBbalra->setVisible(count != 1);
    SBjobbra->setVisible(count != 1);
    SBelso->setVisible(count > 2);
    SButolso->setVisible(count > 2);

    // The dialog takes the whole available width and the available height less 60 pixels, never
    // under 300.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setGeometry(area.left(), area.top(), area.width(), std::max(300, area.height() - 60));
    }
    // The first page is drawn at once, at the current zoom.
    render();
}

QString TFPP_ablak::pdfItemText()
{
    return ConstText(u"STPPPdfFile");
}

void TFPP_ablak::fillPrinters()
{
    CBprinter->clear();
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        CBprinter->addItem(name, name);
    // A PDF file can always be written, so there is always something to print on.
    CBprinter->addItem(pdfItemText(), kPdfItem);
    // The combo box lists every available printer by name, then the PDF entry. A negative
    // DefaultPrinterIndex selects the first item.
    const int defaultPrinter = DefaultPrinterIndex();
    CBprinter->setCurrentIndex(defaultPrinter >= 0 ? defaultPrinter : 0);
    // With only the PDF entry there is nothing to choose, so the printer panel is hidden.
    Pprinter->setVisible(CBprinter->count() > 1);
}

// Pixels per millimetre on screen, leaving 20 pixels of room in the viewport. For an 820×620
// viewport and A4 portrait, Full gives min(800/210, 600/297) ≈ 2.02 and Wide gives 3.81. Full and
// Wide never go below 0.5.
double TFPP_ablak::screenPxPerMm() const
{
    const double width = m_document.pageSizeMm().width();
    const int viewport = QRP->viewport()->width() - 20;
    switch (m_zoom) {
    case Zoom::Full: {
        const double height = m_document.pageSizeMm().height();
        const int viewportHeight = QRP->viewport()->height() - 20;
        return std::max(0.5, std::min(viewport / width, viewportHeight / height));
    }
    case Zoom::Wide:
        return std::max(0.5, viewport / width);
    case Zoom::Big:
        // Big ignores the viewport: at 96 dpi and 200 per cent it is 96 / 25.4 × 2 ≈ 7.56 px/mm.
        return logicalDpiX() / 25.4 * m_document.bigZoomPercent() / 100.0;
    }
    return 1.0;
}

int TFPP_ablak::pageWidthOnScreen() const
{
    // The width is zero before the first render.
    return pageView->pixmap().isNull() ? 0 : pageView->pixmap().width();
}

void TFPP_ablak::render()
{
    const double pxPerMm = screenPxPerMm();
    const QSizeF size = m_document.pageSizeMm();
    // The image is the page in whole pixels, truncated, filled white and then painted by the
    // document.
    QImage image(QSize(int(size.width() * pxPerMm), int(size.height() * pxPerMm)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter ends in its own scope before the image is turned into a pixmap.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        m_document.paintPage(painter, m_page, pxPerMm);
    }
    pageView->setPixmap(QPixmap::fromImage(image));
    pageView->resize(image.size());
    // The label shows the current page, counted from 1, and the page count.
    Label2->setText(ConstText(u"STPPPageNumber") +
                    QStringLiteral(" %1/%2").arg(m_page + 1).arg(m_document.pageCount()));
}

void TFPP_ablak::showPage(int page)
{
    // The page is held between 0 and the last page, and is 0 for an empty document. A request that
    // lands on the current page, such as < on the first page, renders nothing.
    const int clamped = std::clamp(page, 0, std::max(0, m_document.pageCount() - 1));
    if (clamped == m_page)
        return;
    m_page = clamped;
    render();
    // A new page is shown from its top.
    QRP->verticalScrollBar()->setValue(0);
}

void TFPP_ablak::setZoom(Zoom zoom)
{
    m_zoom = zoom;
    render();
}

bool TFPP_ablak::printDocument()
{
    // The PDF entry asks for a file name; any other entry's data is a printer name.
    if (CBprinter->currentData().toString() == kPdfItem) {
        QString fileName = CurrentPrompter().saveFileName(
            this, pdfItemText(), ExistingBrowseFolder(), QStringLiteral("PDF (*.pdf)"));
        if (fileName.isEmpty())
            return false; // the file dialog was cancelled: nothing is printed
        // A missing .pdf extension is added; an existing one is accepted in any letter case.
        if (!fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            fileName += QStringLiteral(".pdf");
        return writePdf(fileName);
    }
    // HighResolution prints at the printer's own resolution, so at 600 dpi the page is drawn at
    // 600 / 25.4 ≈ 23.6 px/mm.
    QPrinter printer(QPrinterInfo::printerInfo(CBprinter->currentData().toString()),
                     QPrinter::HighResolution);
    printer.setPageLayout(pageLayoutOf(m_document));
    printer.setFullPage(true);
    paintAllPages(m_document, printer, printer.resolution() / 25.4);
    return true;
}

bool TFPP_ablak::writePdf(const QString& fileName)
{
    // Written beside the target and put in its place only when complete, so
    // a failure leaves no half-written file.
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly)) {
        {
            // The writer ends with its scope, finishing the PDF before the file is committed.
            QPdfWriter writer(&file);
            // 300 dpi gives 300 / 25.4 ≈ 11.8 px/mm for every page.
            writer.setResolution(kPdfResolution);
            writer.setPageLayout(pageLayoutOf(m_document));
            writer.setCreator(QStringLiteral("Zirpa"));
            paintAllPages(m_document, writer, kPdfResolution / 25.4);
        }
        if (file.commit())
            return true;
    }
    // Both an open failure and a commit failure end here, showing the file name and the file's
    // error text.
    ShowErrorBox(ConstText(u"STPPPdfNotWritten", {fileName + QStringLiteral("\n") + file.errorString()}));
    return false;
}

bool TFPP_ablak::eventFilter(QObject* watched, QEvent* event)
{
    // The page follows the room it has, but for the fixed "Nagy" zoom.
    if (watched == QRP->viewport() && event->type() == QEvent::Resize && m_zoom != Zoom::Big) {
        // The base filter sees the resize first. The page is then drawn again for the new viewport
        // size, and the base filter's answer is returned.
        const bool rendered = QDialog::eventFilter(watched, event);
        render();
        return rendered;
    }
    // The wheel scrolls by half its turn: 60 pixels a notch.
    if (watched == QRP->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        QScrollBar* bar = QRP->verticalScrollBar();
        bar->setValue(bar->value() - wheel->angleDelta().y() / 2);
        // Returning true keeps the scroll area from also handling the same turn.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Sets every caption and tooltip from the constant texts; the printer combo's items are not
// touched here.
void TFPP_ablak::retranslate()
{
    setWindowTitle(ConstText(u"STPPTitle"));
    SBvissza->setText(ConstText(u"STPPBack"));
    SBvissza->setToolTip(ConstText(u"STPPBackHint"));
    Lprinter->setText(ConstText(u"STPPSelectPrinter"));
    CBprinter->setToolTip(ConstText(u"STPPSelectPrinterHint"));
    SBelso->setToolTip(ConstText(u"STPPFirstHint"));
    SBbalra->setToolTip(ConstText(u"STPPLeftHint"));
    SBjobbra->setToolTip(ConstText(u"STPPRightHint"));
    SButolso->setToolTip(ConstText(u"STPPLastHint"));
    Label1->setText(ConstText(u"STPPView"));
    Gomb1->setText(ConstText(u"STPPFull"));
    Gomb1->setToolTip(ConstText(u"STPPFullHint"));
    Gomb2->setText(ConstText(u"STPPWide"));
    Gomb2->setToolTip(ConstText(u"STPPWideHint"));
    Gomb3->setText(ConstText(u"STPPBig"));
    Gomb3->setToolTip(ConstText(u"STPPBigHint"));
    SBok->setText(ConstText(u"STPPPrint"));
    SBok->setToolTip(ConstText(u"STPPPrintHint"));
}

// Shows the preview modally and returns its result, which is kPrinted after a print. A given
// widget is hidden while the preview is open and shown afterwards.
int ShowPrintPreview(const PrintDocument& document, int helpTopic, QWidget* gridToHide,
                     QWidget* parent)
{
    // A PDF file can always be written; with it there is always a printer.
    if (gridToHide)
        gridToHide->hide();
    TFPP_ablak preview(document, helpTopic, parent);
    const int result = preview.exec();
    if (gridToHide)
        gridToHide->show();
    return result;
}
