#pragma once

#include <QDialog>

class PrintDocument;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class TGomb;

// The print preview: the document's pages at a chosen zoom, the printer to
// use ("PDF fájl" among them, which asks for a file), page buttons and the
// print command. "NYOMTATÁS" prints and closes with 123; "Vissza" and Esc
// close without printing.
class TFPP_ablak : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kPrinted = 123;
    enum class Zoom { Full, Wide, Big };

    TFPP_ablak(const PrintDocument& document, int helpTopic, QWidget* parent = nullptr);

    // The item of CBprinter that writes a PDF file.
    [[nodiscard]] static QString pdfItemText();

    [[nodiscard]] int currentPage() const { return m_page; }
    void showPage(int page);
    void setZoom(Zoom zoom);
    [[nodiscard]] Zoom zoom() const { return m_zoom; }
    // The page's width on the screen in pixels at the current zoom.
    [[nodiscard]] int pageWidthOnScreen() const;

    // Prints on the chosen printer (or into a chosen PDF file); false when
    // nothing was printed (no file chosen, or writing failed, which is reported).
    bool printDocument();
    // Writes every page into the PDF file; false, with the file left as it
    // was, when it cannot be written (reported).
    bool writePdf(const QString& fileName);

    QScrollArea* QRP = nullptr;
    QLabel* pageView = nullptr;
    TGomb* SBvissza = nullptr;
    QWidget* Pprinter = nullptr;
    QLabel* Lprinter = nullptr;
    QComboBox* CBprinter = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* SBelso = nullptr;
    QPushButton* SBbalra = nullptr;
    QPushButton* SBjobbra = nullptr;
    QPushButton* SButolso = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Gomb1 = nullptr;
    QPushButton* Gomb2 = nullptr;
    QPushButton* Gomb3 = nullptr;
    TGomb* SBok = nullptr;
    QToolButton* SBsugo = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillPrinters();
    void render();
    void retranslate();
    [[nodiscard]] double screenPxPerMm() const;

    const PrintDocument& m_document;
    int m_helpTopic;
    int m_page = 0;
    Zoom m_zoom = Zoom::Wide;
};

// Shows the preview of a document (TPP): warns when nothing can print, hides
// the grid given while the preview is open. Returns the preview's result.
int ShowPrintPreview(const PrintDocument& document, int helpTopic, QWidget* gridToHide,
                     QWidget* parent);
