#pragma once

#include "common/DateTimeValue.h"
#include "model/TodoRecord.h"
#include "model/WizardFinish.h"
#include "model/WizardRules.h"

#include <QDialog>

#include <functional>
#include <optional>

class QButtonGroup;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTimeEdit;
class QToolButton;
class TDM;
class TRecPlay;

// How the wizard is opened.
struct WizardRequest
{
    qint64 todoId = -1; // -1: a new to-do
    WizardPreset preset = WizardPreset::Todo;
    bool hasPresetMoment = false; // from the day or week grid
    DateTimeValue presetStart = 0;
    int presetDuration = 0; // minutes
};

// The to-do wizard: description, kind, date and time (once or recurring),
// first alert and a summary. Invalid input only disables Next and Finish;
// Finish writes the to-do (or one row per name day) and closes with 123.
class TFtodo_varazslo : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kFinished = 123;

    explicit TFtodo_varazslo(TDM& dm, QWidget* parent = nullptr);
    ~TFtodo_varazslo() override;

    // Sets the wizard up for the request (defaults, preset, the loaded row).
    void prepare(const WizardRequest& request);
    void setVisible(bool visible) override;
    // prepare, then shows the wizard modally.
    int openWith(const WizardRequest& request);

    // After a finish wrote rows: the last written id, for the main window to select.
    std::function<void(qint64 lastId)> afterFinish;

    [[nodiscard]] int currentPage() const; // 1..5
    // What the controls say, and the reverse: the controls set to an input.
    [[nodiscard]] WizardInput input() const;
    void setInput(const WizardInput& input);
    [[nodiscard]] bool datePageShown() const { return m_datePageShown; }
    void goNext();
    void goBack();
    void finish();

    // Page buttons and the route map.
    QListWidget* routeMap = nullptr;
    QLabel* Ltitle = nullptr;
    QLabel* Lsubtitle = nullptr;
    QStackedWidget* W = nullptr;
    QPushButton* SBback = nullptr;
    QPushButton* SBnext = nullptr;
    QPushButton* SBfinish = nullptr;
    QToolButton* SBsugo = nullptr;

    // Page 1.
    QLabel* LEleiras = nullptr;
    QLineEdit* Eleiras = nullptr;
    QWidget* ErunBox = nullptr;
    QLineEdit* Erun = nullptr;
    QToolButton* ErunBrowse = nullptr;
    QComboBox* CBkategoria = nullptr;
    QLabel* LEugyintezo = nullptr;
    QLineEdit* Eugyintezo = nullptr;
    QLabel* LEduration = nullptr;
    QLineEdit* Eduration = nullptr;
    QComboBox* CBduration_tip = nullptr;
    QCheckBox* CHBfontos = nullptr;
    TRecPlay* RecPlay1 = nullptr;

    // Page 2.
    QRadioButton* RBtip[6] = {};
    QLabel* LtipInfo[6] = {};
    QButtonGroup* kindButtons = nullptr;
    QWidget* Pradfoc = nullptr;

    // Page 3.
    QStackedWidget* PCdatumido = nullptr;
    QLabel* Ldatumker = nullptr;
    QTabWidget* PCism = nullptr;
    QCalendarWidget* DTP = nullptr;
    QButtonGroup* ismButtons = nullptr;
    QRadioButton* RBism[6] = {};
    QFrame* Pism_hetnapjai = nullptr;
    QCheckBox* CHBism[7] = {};
    QFrame* Pism_havonta = nullptr;
    QLineEdit* Eism_havonta_nap = nullptr;
    QFrame* Pism_evente = nullptr;
    QComboBox* CBism_evente_ho = nullptr;
    QLineEdit* Eism_evente_nap = nullptr;
    QFrame* Pido = nullptr;
    QLineEdit* Eora = nullptr;
    QLineEdit* Eperc = nullptr;
    QTabWidget* PCism2 = nullptr;
    QCalendarWidget* DTPtol = nullptr;
    QCalendarWidget* DTPig = nullptr;
    QButtonGroup* ism2Buttons = nullptr;
    QRadioButton* RBism2[4] = {};
    QFrame* Pism2_hetente = nullptr;
    QComboBox* CBism2_hetnap_tol = nullptr;
    QComboBox* CBism2_hetnap_ig = nullptr;
    QFrame* Pism2_havonta = nullptr;
    QLineEdit* Eism2_nap_tol = nullptr;
    QLineEdit* Eism2_nap_ig = nullptr;
    QFrame* Pism2_evente = nullptr;
    QComboBox* CBism2_ho_tol = nullptr;
    QLineEdit* Eism2_evnap_tol = nullptr;
    QComboBox* CBism2_ho_ig = nullptr;
    QLineEdit* Eism2_evnap_ig = nullptr;

    // Page 4.
    QButtonGroup* alertButtons = nullptr;
    QRadioButton* RBalert[5] = {}; // RBalert_tip_0, _1_0, _1, _2, _3
    QFrame* Palert_elotte = nullptr;
    QLineEdit* Ealert_elotte = nullptr;
    QComboBox* CBalert_elotte = nullptr;
    QFrame* Palert_oraperc = nullptr;
    QLineEdit* Ealert_ora = nullptr;
    QLineEdit* Ealert_perc = nullptr;
    QFrame* Palert_nappalelotte = nullptr;
    QLineEdit* Ealert_nappalelotte = nullptr;
    QFrame* Palert_next = nullptr;
    QCheckBox* CHBalert_next = nullptr;
    QDateEdit* DTPalert_next_datum = nullptr;
    QTimeEdit* DTPalert_next_ido = nullptr;

    // Page 5.
    QLabel* Lsum[10] = {}; // Lleiras .. Lalert

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildPages();
    void placeCaretAfterDescription();
    QWidget* buildPage1();
    QWidget* buildPage2();
    QWidget* buildPage3();
    QWidget* buildPage4();
    QWidget* buildPage5();
    void connectValidation();
    void retranslate();

    void applyPreset();
    [[nodiscard]] qint64 presetCategory() const;
    // The row to modify, with its sound loaded; nothing when it cannot be found.
    std::optional<TodoRecord> loadRow(qint64 id);
    void FillCategoryCombo(qint64 selectId);
    void FillMonthAndWeekdayCombos();

    void showPage(int page);
    void enterPage3();
    void enterPage4();
    void ValidateWizardPages();
    void FillSummaryPage();
    void kindClicked();
    void selectKind(TodoKind kind);
    void updateRecurrencePanels();
    void updateAlertPanels();
    [[nodiscard]] int helpTopic() const;
    [[nodiscard]] WizardValues valuesForFinish() const;

    TDM& m_dm;
    WizardRequest m_request;
    bool m_datePageShown = false;
    bool m_loading = false;
    // The browse dialog's title and filter, in the current language.
    QString m_browseTitle;
    QString m_browseFilter;
};
