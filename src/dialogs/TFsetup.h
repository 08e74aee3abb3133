#pragma once

#include "storage/WriterQueue.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TDM;
class TFujkat;
class TGomb;

// The settings dialog: the program's settings on four pages, and the list of
// categories. A whole visit is one transaction: category changes are written
// at once, so that the lists and the name check see them, and stay only when
// "Rendben" stores the settings; every other way out rolls all of it back and
// puts the stored language back. While the visit lasts the program's other
// writers wait (see WriterQueue).
class TFsetup : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kSaved = 123;

    TFsetup(TDM& dm, QWidget* parent = nullptr);
    ~TFsetup() override;

    // Loads the controls and begins the visit's transaction, without showing
    // the dialog (tests drive it from here); false when the settings cannot
    // be read, which is reported.
    bool beginVisit();
    // beginVisit, then waits for the dialog to close; its result.
    int openVisit();
    [[nodiscard]] bool visitOpen() const { return m_visit.has_value(); }

    // A language chosen in CBlang was applied to the program (not stored).
    std::function<void()> languageApplied;

    QTabWidget* PC = nullptr;
    // "Program"
    QCheckBox* CHBautorun = nullptr;
    QCheckBox* CHBfrissit_inditaskor = nullptr;
    QCheckBox* CHBhangok = nullptr;
    QCheckBox* CHBkilepes_kerdes = nullptr;
    QCheckBox* CHBcsak_lekicsinyites = nullptr;
    QCheckBox* CHBhint = nullptr;
    QCheckBox* CHBasztali_ertesites = nullptr;
    QCheckBox* CHBelmaradt_osszesito = nullptr;
    // "Kategóriák"
    QTableWidget* DBGkategoria = nullptr;
    TGomb* SBkat_uj = nullptr;
    TGomb* SBkat_modosit = nullptr;
    TGomb* SBkat_torol = nullptr;
    QToolButton* SBfel = nullptr;
    QToolButton* SBle = nullptr;
    // "Nézet"
    QLabel* Llang = nullptr;
    QComboBox* CBlang = nullptr;
    QCheckBox* CHBstatusbar = nullptr;
    QLabel* Lmunkaido_start = nullptr;
    QLineEdit* Emunkaido_start = nullptr;
    QLabel* Lmunkaido_start2 = nullptr;
    QLabel* Lmunkaido_end = nullptr;
    QLineEdit* Emunkaido_end = nullptr;
    QLabel* Lmunkaido_end2 = nullptr;
    QLabel* Lnezet_inditas = nullptr;
    QComboBox* CBnezet_inditas = nullptr;
    QCheckBox* CHBmutat_barmikor = nullptr;
    QCheckBox* CHBmutat_alert_heti = nullptr;
    QCheckBox* CHBunnepnapok = nullptr;
    // "Egyéb"
    QLabel* Lnevnap_kategoria = nullptr;
    QComboBox* CBnevnap_kategoria = nullptr;
    QLabel* Lfuttatas_kategoria = nullptr;
    QComboBox* CBfuttatas_kategoria = nullptr;
    QCheckBox* CHBapplog = nullptr;
    // Says why the log cannot be switched on where the desktop hides other windows.
    QLabel* LapplogUnavailable = nullptr;
    // Whether the desktop tells other programs' windows (an X11 session).
    std::function<bool()> applicationLogAvailable;

    TGomb* SBok = nullptr;
    QToolButton* SBsugo = nullptr;
    TFujkat* Fujkat = nullptr;

    // The category commands of the second page.
    void newCategory();
    void modifyCategory();
    void deleteCategory();
    void moveCategory(bool up);

    // The id of the grid's current category, -1 for none.
    [[nodiscard]] qint64 currentCategoryId() const;

    void done(int result) override;

private:
    QWidget* buildProgramPage();
    QWidget* buildCategoriesPage();
    QWidget* buildViewPage();
    QWidget* buildOtherPage();
    void loadControls();
    void fillLanguages();
    void fillCategoryGrid(qint64 selectId);
    // Both category combos rebuilt, each keeping the category it showed.
    void refillCategoryCombos(qint64 nameDayId, qint64 programRunId);
    // Runs a category command; the id it gives (-1 for none) is selected in
    // the grid, the combos keep theirs; nothing when it changed nothing.
    void changeCategories(const std::function<std::optional<qint64>()>& change);
    void validateHours();
    void SBokClick();
    void endVisit();
    void showHelp();
    void retranslate();

    TDM& m_dm;
    std::optional<LongTransaction> m_visit;
    bool m_settingsSaved = false;
};
