/*
 * The to-do wizard: five pages in a stacked widget, whose controls are filled from a request's
 * defaults or a stored row through setInput and read back through input(). That one WizardInput
 * feeds the free functions for validation, page routing (NextPage, PreviousPage), the summary and
 * the finish. m_loading is the shared guard: while it is set, ValidateWizardPages returns at once,
 * updateRecurrencePanels moves no focus and a kind click does not jump pages. prepare must run
 * before the dialog is shown. finish writes through FinishWizard and closes with kFinished only
 * when rows were written.
 */
#include "dialogs/TFtodo_varazslo.h"

#include "dialogs/CategoryCombo.h"

#include "common/FieldValues.h"

#include "common/Clock.h"
#include "common/Languages.h"
#include "common/ProgramPaths.h"
#include "common/TextConstants.h"
#include "common/ZirpaError.h"
#include "common/ui/Help.h"
#include "model/TodoRecord.h"
#include "common/ui/MessageBoxes.h"
#include "common/ui/Pictures.h"
#include "common/ui/Prompter.h"
#include "integration/TRecPlay.h"
#include "storage/Query.h"
#include "storage/Settings.h"
#include "storage/TDM.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>

namespace {

// The built-in title and subtitle of a page, used by showPage when the language gives no text of
// its own.
struct PageText
{
    const char* title;
    const char* subtitle;
};

// One entry per page, in page order; showPage reads entry page - 1, so pages run 1..5.
constexpr PageText kPageTexts[] = {
    {"Teendő szöveges leírása", "Itt adhatja meg a teendő/esemény szöveges leírását, amely a "
                                "táblázatban és a figyelmeztető üzenet ablakban "
                                "megjelenik, valamint, hogy kinek kell intéznie a teendőt."},
    {"Mikor intézhető el a teendő?", "Válassza ki, hogy a teendő mikor intézhető el: egy konkrét "
                                     "időpontban, vagy bármikor egy adott határidőig, stb."},
    {"Dátum, időpont megadása",
     "A teendő pontosan mikor intézhető el, vagy az esemény mikor történik."},
    {"Figyelmeztető üzenet", "A beállított időpontban egy, a teendő elintézésére figyelmeztető "
                             "ablak jelenik meg. Itt a legelső "
                             "figyelmeztetés időpontja állítható be, mivel a figyelmeztetéskor "
                             "megadható, hogy mikor szóljon legközelebb a "
                             "program."},
    {"Összegzés", "A megadott adatok áttekintése után kattintson a befejezés gombon."},
};

// Per preset: the text keys of page 1's label and tooltip, and the help topic a new to-do of that
// preset opens.
struct PresetTexts
{
    const char16_t* label;
    const char16_t* hint; // nullptr: none
    int helpTopic;
};

// Read as kPresets[int(preset)], so the order must follow WizardPreset's values; the entry without
// a hint clears the description's tooltip.
constexpr PresetTexts kPresets[] = {
    {u"SXZirpaDescTodo", u"SXZirpaDescHintTodo", 150},
    {u"SXZirpaDescNames", u"SXZirpaDescHintNames", 380},
    {u"SXZirpaDescEvent", u"SXZirpaDescHintEvent", 390},
    {u"SXZirpaDescDeadline", u"SXZirpaDescHintDeadline", 400},
    {u"SXZirpaDescNote", u"SXZirpaDescHintNote", 410},
    {u"SXZirpaDescPath", nullptr, 450},
};

// In a pair of two-digit edits, a second digit moves on to the partner, and
// Backspace in the empty partner moves back.
class PairHop : public QObject
{
public:
    // Parented to the first edit, so the hop lives and dies with it and needs no delete.
    PairHop(QLineEdit* first, QLineEdit* second) : QObject(first), m_first(first), m_second(second)
    {
        // textEdited comes only from typing, not from setText, so setInput filling the hours never
        // moves the focus.
        connect(first, &QLineEdit::textEdited, this, [this](const QString& text) {
            // Typing "0" then "9" gives "09", two characters, so the focus goes on to the partner.
            if (text.size() >= 2) {
                m_second->setFocus();
                // Selected so that typing in the partner replaces its old digits.
                m_second->selectAll();
            }
        });
        second->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only an empty partner hands Backspace back; with text in it, Backspace deletes as usual.
        if (watched == m_second && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace &&
            m_second->text().isEmpty()) {
            m_first->setFocus();
            // Consumed, so the key does not also reach the partner.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* m_first;
    QLineEdit* m_second;
};

} // namespace

TFtodo_varazslo::TFtodo_varazslo(TDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("Ftodo_varazslo"));
    setModal(true);
    resize(692, 420);
    setMinimumSize(692, 420);
    // Every connect below, RecPlay1 and the pairs use widgets that buildPages creates, so it comes
    // first.
    buildPages();
    RecPlay1->Table = &m_dm.Ttodo;
    // The hour and minute of the moment, of the alert, and the first and last day of the month
    // range.
    new PairHop(Eora, Eperc);
    new PairHop(Ealert_ora, Ealert_perc);
    new PairHop(Eism2_nap_tol, Eism2_nap_ig);
    connect(SBnext, &QPushButton::clicked, this, &TFtodo_varazslo::goNext);
    connect(SBback, &QPushButton::clicked, this, &TFtodo_varazslo::goBack);
    connect(SBfinish, &QPushButton::clicked, this, &TFtodo_varazslo::finish);
    // The topic is looked up at click time, so it follows the request prepare set.
    connect(SBsugo, &QToolButton::clicked, this, [this] { ShowHelpTopic(helpTopic()); });
    connect(ErunBrowse, &QToolButton::clicked, this, [this] {
        const QString path =
            CurrentPrompter().openFileName(this, m_browseTitle, ExistingBrowseFolder(),
                                           m_browseFilter);
        // An empty path is a cancelled browse; the current path stays.
        if (!path.isEmpty())
            Erun->setText(path);
    });
    connect(kindButtons, &QButtonGroup::idClicked, this, &TFtodo_varazslo::kindClicked);
    // Weekly rules take one day: switching to one with two or more days checked clears them all.
    // With Mon and Wed checked under Weekdays, a click on Weekly leaves none checked; a single
    // checked day stays.
    connect(ismButtons, &QButtonGroup::idClicked, this, [this](int id) {
        const auto rule = WizardInput::Rule1(id);
        if ((rule == WizardInput::Weekly || rule == WizardInput::EveryTwoWeeks) &&
            std::count_if(std::begin(CHBism), std::end(CHBism),
                          [](QCheckBox* c) { return c->isChecked(); }) > 1) {
            for (QCheckBox* c : CHBism)
                c->setChecked(false);
        }
        updateRecurrencePanels();
    });
    for (int d = 0; d < 7; ++d) {
        // d is captured by value, so each box knows its own day.
        connect(CHBism[d], &QCheckBox::clicked, this, [this, d](bool checked) {
            // Weekly rules take one day: the click's day alone.
            if (checked && (RBism[WizardInput::Weekly]->isChecked() ||
                            RBism[WizardInput::EveryTwoWeeks]->isChecked())) {
                for (int other = 0; other < 7; ++other) {
                    if (other != d)
                        CHBism[other]->setChecked(false);
                }
            }
        });
    }
    connect(ism2Buttons, &QButtonGroup::idClicked, this, [this] { updateRecurrencePanels(); });
    // The panels are set first, so the field the choice needs is visible when it takes the focus.
    connect(alertButtons, &QButtonGroup::idClicked, this, [this](int id) {
        updateAlertPanels();
        const auto choice = WizardAlertChoice(id);
        if (choice == WizardAlertChoice::Before) {
            Ealert_elotte->setFocus();
            Ealert_elotte->selectAll();
        } else if (choice == WizardAlertChoice::OnTheDay ||
                   choice == WizardAlertChoice::DayBefore) {
            Ealert_ora->setFocus();
        }
    });
    // The next alert's date and time show only while the box is on.
    connect(CHBalert_next, &QCheckBox::toggled, this, [this](bool on) {
        DTPalert_next_datum->setVisible(on);
        DTPalert_next_ido->setVisible(on);
    });
    connect(PCism, &QTabWidget::currentChanged, this, &TFtodo_varazslo::updateRecurrencePanels);
    connect(PCism2, &QTabWidget::currentChanged, this, &TFtodo_varazslo::updateRecurrencePanels);
    // It connects the children that exist now, so it must follow buildPages; a widget added later
    // would not validate.
    connectValidation();
    // Texts are set once here and again on each language change.
    retranslate();
    connect(&Languages::instance(), &Languages::languageChanged, this,
            &TFtodo_varazslo::retranslate);
}

TFtodo_varazslo::~TFtodo_varazslo() = default;

// Any edit, combo change, check or radio toggle, calendar selection or tab switch revalidates, so
// Next and Finish follow every change.
void TFtodo_varazslo::connectValidation()
{
    for (QLineEdit* e : findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textChanged, this, &TFtodo_varazslo::ValidateWizardPages);
    for (QComboBox* c : findChildren<QComboBox*>())
        connect(c, &QComboBox::currentIndexChanged, this, &TFtodo_varazslo::ValidateWizardPages);
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
            connect(b, &QAbstractButton::toggled, this, &TFtodo_varazslo::ValidateWizardPages);
    }
    for (QCalendarWidget* c : findChildren<QCalendarWidget*>())
        connect(c, &QCalendarWidget::selectionChanged, this, &TFtodo_varazslo::ValidateWizardPages);
    for (QTabWidget* tab : {PCism, PCism2})
        connect(tab, &QTabWidget::currentChanged, this, &TFtodo_varazslo::ValidateWizardPages);
}

int TFtodo_varazslo::openWith(const WizardRequest& request)
{
    prepare(request);
    return exec();
}

// Order matters: the combos are filled before setInput picks their indexes, the sound is cleared
// before a row may load one, and the row's input replaces the defaults whole.
void TFtodo_varazslo::prepare(const WizardRequest& request)
{
    // Held through the whole load, so defaults replacing each other neither validate nor move the
    // focus.
    m_loading = true;
    m_request = request;
    setWindowTitle(ConstText(request.todoId < 0 ? u"SXZirpaTitleTodoWizardNew"
                                                : u"SXZirpaTitleTodoWizardModify"));
    // enterPage3 sets it again; finish hands it on in its context.
    m_datePageShown = false;
    FillMonthAndWeekdayCombos();
    RecPlay1->Clear();
    applyPreset();
    WizardInput start = DefaultWizardInput(request.preset, Now());
    start.category = presetCategory();
    if (request.hasPresetMoment)
        ApplyPresetMoment(start, request.presetStart, request.presetDuration);
    if (request.todoId >= 0) {
        // A row that cannot be found leaves the defaults.
        if (const auto record = loadRow(request.todoId))
            start = WizardInputFromRecord(*record, request.preset, Now());
    }
    setInput(start);
    // Cleared before showPage, so its ValidateWizardPages runs and sets the buttons.
    m_loading = false;
    // Every visit starts on page 1, new or modified.
    showPage(1);
    if (request.preset == WizardPreset::ProgramRun) {
        Erun->setFocus();
    } else {
        Eleiras->setFocus();
        placeCaretAfterDescription();
    }
}

// Deselects first, so the caret sits after the text rather than ending a selection.
void TFtodo_varazslo::placeCaretAfterDescription()
{
    Eleiras->deselect();
    Eleiras->setCursorPosition(int(Eleiras->text().size()));
}

void TFtodo_varazslo::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    // Showing a dialog hands its focus widget a tab focus, and a line edit
    // selects all on that: typing would replace the description.
    if (visible && focusWidget() == Eleiras)
        placeCaretAfterDescription();
}

// The category a new name day or program run starts in.
qint64 TFtodo_varazslo::presetCategory() const
{
    // A setting that cannot be read counts as no category (its fallback).
    switch (m_request.preset) {
    // The category is a stored setting; ReadIntOrFallback gives the fallback when it cannot be
    // read.
    case WizardPreset::NameDay:
        return ReadIntOrFallback(m_dm, SettingKey::nevnap_kategoria);
    case WizardPreset::ProgramRun:
        return ReadIntOrFallback(m_dm, SettingKey::futtatas_kategoria);
    default:
        return -1;
    }
}

// A program run swaps the description for the path box and hides the sound panel; the duration
// controls show only for presets with a duration.
void TFtodo_varazslo::applyPreset()
{
    const WizardPreset preset = m_request.preset;
    const PresetTexts& texts = kPresets[int(preset)];
    LEleiras->setText(ConstText(texts.label));
    Eleiras->setToolTip(texts.hint ? ConstText(texts.hint) : QString());
    const bool programRun = preset == WizardPreset::ProgramRun;
    Eleiras->setVisible(!programRun);
    ErunBox->setVisible(programRun);
    RecPlay1->setVisible(!programRun);
    const bool duration = PresetHasDuration(preset);
    LEduration->setVisible(duration);
    Eduration->setVisible(duration);
    CBduration_tip->setVisible(duration);
}

void TFtodo_varazslo::FillCategoryCombo(qint64 selectId)
{
    ::FillCategoryCombo(CBkategoria, m_dm, selectId);
}

// Signals are blocked so that refilling does not revalidate; index -1 leaves the combo blank until
// setInput picks an entry. QLocale counts months 1..12 and days 1..7 from Monday, so index 0 is
// January or Monday.
void TFtodo_varazslo::FillMonthAndWeekdayCombos()
{
    const QLocale& locale = Languages::instance().locale();
    for (QComboBox* c : {CBism_evente_ho, CBism2_ho_tol, CBism2_ho_ig}) {
        const QSignalBlocker block(c);
        c->clear();
        for (int m = 1; m <= 12; ++m)
            c->addItem(locale.monthName(m, QLocale::LongFormat));
        c->setCurrentIndex(-1);
    }
    for (QComboBox* c : {CBism2_hetnap_tol, CBism2_hetnap_ig}) {
        const QSignalBlocker block(c);
        c->clear();
        for (int d = 1; d <= 7; ++d)
            c->addItem(locale.dayName(d, QLocale::LongFormat));
        c->setCurrentIndex(-1);
    }
}

// Opens the table per call and closes it on both paths. The sound is loaded only outside a program
// run, whose sound panel is hidden.
std::optional<TodoRecord> TFtodo_varazslo::loadRow(qint64 id)
{
    TableCursor& t = m_dm.Ttodo;
    std::optional<TodoRecord> record;
    try {
        t.open();
        if (t.locate(QStringLiteral("id"), id)) {
            record = ReadTodoRecord(t);
            if (m_request.preset != WizardPreset::ProgramRun)
                RecPlay1->LoadSound(record->hang.value_or(QByteArray()));
        }
        t.close();
    } catch (const ZirpaError&) {
        t.close(); // what could be read stays; the rest keeps its default
    }
    return record;
}

// The stack's index is 0-based; pages are 1-based.
int TFtodo_varazslo::currentPage() const
{
    return W->currentIndex() + 1;
}

// An unchecked radio group gives -1; rules and the alert choice are clamped to 0, so no alert
// chosen reads as the first choice, while kind keeps -1 for no kind.
WizardInput TFtodo_varazslo::input() const
{
    WizardInput in;
    in.preset = m_request.preset;
    in.leiras = Eleiras->text();
    in.run = Erun->text();
    in.ugyintezo = Eugyintezo->text();
    in.duration = Eduration->text();
    in.durationUnit = std::max(0, CBduration_tip->currentIndex());
    in.category = SelectedCategoryId(CBkategoria);
    in.veryImportant = CHBfontos->isChecked();
    in.kind = kindButtons->checkedId();
    in.day = DTP->selectedDate();
    in.hour = Eora->text();
    in.minute = Eperc->text();
    in.recurring = PCism->currentIndex() == 1;
    in.rule1 = WizardInput::Rule1(std::max(0, ismButtons->checkedId()));
    for (int d = 0; d < 7; ++d)
        in.weekdays[size_t(d)] = CHBism[d]->isChecked();
    in.monthlyDay = Eism_havonta_nap->text();
    in.yearlyMonth = CBism_evente_ho->currentIndex();
    in.yearlyDay = Eism_evente_nap->text();
    in.firstDay = DTPtol->selectedDate();
    in.lastDay = DTPig->selectedDate();
    in.recurring2 = PCism2->currentIndex() == 1;
    in.rule2 = WizardInput::Rule2(std::max(0, ism2Buttons->checkedId()));
    in.firstWeekday = CBism2_hetnap_tol->currentIndex();
    in.lastWeekday = CBism2_hetnap_ig->currentIndex();
    in.firstMonthDay = Eism2_nap_tol->text();
    in.lastMonthDay = Eism2_nap_ig->text();
    in.firstMonth = CBism2_ho_tol->currentIndex();
    in.lastMonth = CBism2_ho_ig->currentIndex();
    in.firstYearDay = Eism2_evnap_tol->text();
    in.lastYearDay = Eism2_evnap_ig->text();
    in.alert = WizardAlertChoice(std::max(0, alertButtons->checkedId()));
    in.leadNumber = Ealert_elotte->text();
    in.leadUnit = CBalert_elotte->currentIndex();
    in.alertHour = Ealert_ora->text();
    in.alertMinute = Ealert_perc->text();
    in.daysBefore = Ealert_nappalelotte->text();
    // isHidden reads the explicit hide flag, so the answer is right even while page 4 is not on
    // screen.
    in.nextAlertShown = !Palert_next->isHidden();
    in.nextAlertOn = CHBalert_next->isChecked();
    in.nextAlertDay = DTPalert_next_datum->date();
    in.nextAlertTime = DTPalert_next_ido->time();
    return in;
}

namespace {

// Checks the button of an index, or none when the index has no button.
template <size_t N> void checkOne(QButtonGroup* group, QRadioButton* (&buttons)[N], int index)
{
    // An exclusive group will not uncheck its checked button, so exclusivity is lifted while all
    // are cleared.
    group->setExclusive(false);
    for (QRadioButton* r : buttons)
        r->setChecked(false);
    // An index outside the array, such as -1 for no kind, leaves every button unchecked.
    if (index >= 0 && index < int(N))
        buttons[index]->setChecked(true);
    group->setExclusive(true);
}

} // namespace

void TFtodo_varazslo::setInput(const WizardInput& in)
{
    // Setting the controls one by one passes through states that are not the
    // input; nothing validates or takes the focus on the way.
    const bool wasLoading = m_loading;
    // Raised here as well, so a direct caller gets the same quiet load as prepare.
    m_loading = true;
    Eleiras->setText(in.leiras);
    Erun->setText(in.run);
    Eugyintezo->setText(in.ugyintezo);
    Eduration->setText(in.duration);
    CBduration_tip->setCurrentIndex(in.durationUnit);
    // The combo is rebuilt with the category selected.
    FillCategoryCombo(in.category);
    CHBfontos->setChecked(in.veryImportant);
    checkOne(kindButtons, RBtip, in.kind);

    DTP->setSelectedDate(in.day);
    Eora->setText(in.hour);
    Eperc->setText(in.minute);
    PCism->setCurrentIndex(in.recurring ? 1 : 0);
    checkOne(ismButtons, RBism, in.rule1);
    for (int d = 0; d < 7; ++d)
        CHBism[d]->setChecked(in.weekdays[size_t(d)]);
    Eism_havonta_nap->setText(in.monthlyDay);
    CBism_evente_ho->setCurrentIndex(in.yearlyMonth);
    Eism_evente_nap->setText(in.yearlyDay);

    DTPtol->setSelectedDate(in.firstDay);
    DTPig->setSelectedDate(in.lastDay);
    PCism2->setCurrentIndex(in.recurring2 ? 1 : 0);
    checkOne(ism2Buttons, RBism2, in.rule2);
    CBism2_hetnap_tol->setCurrentIndex(in.firstWeekday);
    CBism2_hetnap_ig->setCurrentIndex(in.lastWeekday);
    Eism2_nap_tol->setText(in.firstMonthDay);
    Eism2_nap_ig->setText(in.lastMonthDay);
    CBism2_ho_tol->setCurrentIndex(in.firstMonth);
    CBism2_ho_ig->setCurrentIndex(in.lastMonth);
    Eism2_evnap_tol->setText(in.firstYearDay);
    Eism2_evnap_ig->setText(in.lastYearDay);

    checkOne(alertButtons, RBalert, int(in.alert));
    Ealert_elotte->setText(in.leadNumber);
    CBalert_elotte->setCurrentIndex(in.leadUnit);
    Ealert_ora->setText(in.alertHour);
    Ealert_perc->setText(in.alertMinute);
    Ealert_nappalelotte->setText(in.daysBefore);
    // setVisible, not a page-4 rule: the input decides whether the next-alert box shows.
    Palert_next->setVisible(in.nextAlertShown);
    CHBalert_next->setChecked(in.nextAlertOn);
    DTPalert_next_datum->setDate(in.nextAlertDay);
    DTPalert_next_ido->setTime(in.nextAlertTime);
    DTPalert_next_datum->setVisible(in.nextAlertOn);
    DTPalert_next_ido->setVisible(in.nextAlertOn);
    // The caller's state comes back, so prepare's outer guard stays up.
    m_loading = wasLoading;
    // Run after the flag is restored: a caller that was not loading may see the focus go to the
    // monthly day.
    updateRecurrencePanels();
    updateAlertPanels();
}

void TFtodo_varazslo::showPage(int page)
{
    if (currentPage() == 2 && page != 2)
        Pradfoc->setFocus(); // so showing page 2 again does not click a kind
    W->setCurrentIndex(page - 1);
    // The route map has five items, one per page; only the current one is bold.
    for (int i = 0; i < 5; ++i) {
        QFont font = routeMap->item(i)->font();
        font.setBold(i == page - 1);
        routeMap->item(i)->setFont(font);
    }
    // Page 3 looks up "w3.Title" and "w3.Subtitle" under the wizard's name, with kPageTexts as
    // fallback.
    const QString key = QStringLiteral("w%1").arg(page);
    Ltitle->setText(Languages::instance().windowText(
        QStringLiteral("TFtodo_varazslo"), key + QStringLiteral(".Title"),
        QString::fromUtf8(kPageTexts[page - 1].title)));
    Lsubtitle->setText(Languages::instance().windowText(
        QStringLiteral("TFtodo_varazslo"), key + QStringLiteral(".Subtitle"),
        QString::fromUtf8(kPageTexts[page - 1].subtitle)));
    // Page hooks run before validation, so the buttons match the page as it ends up.
    if (page == 3)
        enterPage3();
    else if (page == 4)
        enterPage4();
    else if (page == 5)
        FillSummaryPage();
    ValidateWizardPages();
}

// The kind from page 2 picks the controls: the time panel for AtMoment only, the second stack page
// for Interval, and a recurring tab only for AtMoment or OnDay; any other kind is forced back to a
// single date.
void TFtodo_varazslo::enterPage3()
{
    const std::optional<TodoKind> kind = WizardKind(input());
    Ldatumker->setText(DatePageHeading(m_request.preset, kind));
    const bool moment = kind == TodoKind::AtMoment;
    Pido->setVisible(moment);
    PCdatumido->setCurrentIndex(kind == TodoKind::Interval ? 1 : 0);
    const bool canRecur = moment || kind == TodoKind::OnDay;
    PCism->setTabVisible(1, canRecur);
    if (!canRecur)
        PCism->setCurrentIndex(0);
    if (moment)
        Eora->setFocus();
    m_datePageShown = true;
    updateRecurrencePanels();
}

void TFtodo_varazslo::enterPage4()
{
    // A lead before the moment needs a moment: only "Konkrét időpontban" has one.
    const bool moment = WizardKind(input()) == TodoKind::AtMoment;
    // Hiding the buttons also hides the lead panel: updateAlertPanels checks the Before button's
    // hidden flag.
    RBalert[int(WizardAlertChoice::AtMoment)]->setVisible(moment);
    RBalert[int(WizardAlertChoice::Before)]->setVisible(moment);
    updateAlertPanels();
}

// A group with nothing checked gives -1, which hides all its panels; with Monthly checked only the
// monthly day panel shows and, outside a load, takes the focus.
void TFtodo_varazslo::updateRecurrencePanels()
{
    const int checked = ismButtons->checkedId();
    const auto rule = WizardInput::Rule1(checked);
    const bool any = checked >= 0;
    Pism_hetnapjai->setVisible(any && (rule == WizardInput::Weekdays ||
                                       rule == WizardInput::Weekly ||
                                       rule == WizardInput::EveryTwoWeeks));
    Pism_havonta->setVisible(any && rule == WizardInput::Monthly);
    Pism_evente->setVisible(any && rule == WizardInput::Yearly);
    const int checked2 = ism2Buttons->checkedId();
    const auto rule2 = WizardInput::Rule2(checked2);
    const bool any2 = checked2 >= 0;
    Pism2_hetente->setVisible(
        any2 && (rule2 == WizardInput::Weekly2 || rule2 == WizardInput::EveryTwoWeeks2));
    Pism2_havonta->setVisible(any2 && rule2 == WizardInput::Monthly2);
    Pism2_evente->setVisible(any2 && rule2 == WizardInput::Yearly2);
    if (!m_loading && any && rule == WizardInput::Monthly && Pism_havonta->isVisible())
        Eism_havonta_nap->setFocus();
}

void TFtodo_varazslo::updateAlertPanels()
{
    const int checked = alertButtons->checkedId();
    const auto choice = WizardAlertChoice(checked);
    const bool any = checked >= 0;
    // A Before choice left from an AtMoment kind shows no lead field once its button is hidden.
    Palert_elotte->setVisible(any && choice == WizardAlertChoice::Before &&
                              !RBalert[int(WizardAlertChoice::Before)]->isHidden());
    Palert_oraperc->setVisible(any && (choice == WizardAlertChoice::OnTheDay ||
                                       choice == WizardAlertChoice::DayBefore));
    // DayBefore shows both the hour and minute panel and the days-before panel.
    Palert_nappalelotte->setVisible(any && choice == WizardAlertChoice::DayBefore);
}

void TFtodo_varazslo::selectKind(TodoKind kind)
{
    const bool wasLoading = m_loading;
    // A selection made by the program, not by a click, never moves to another page.
    m_loading = true; // the program's choice, not a click: no page jump
    RBtip[int(kind)]->setChecked(true);
    m_loading = wasLoading;
}

// Validation runs first, even while loading or for a note, so the buttons follow the new kind.
void TFtodo_varazslo::kindClicked()
{
    ValidateWizardPages();
    if (m_loading || m_request.preset == WizardPreset::Note)
        return;
    // One click on a kind advances, as Next on page 2 would.
    showPage(NextPage(m_request.preset, WizardKind(input()), 2));
}

// NextPage returning the current page means there is none further.
void TFtodo_varazslo::goNext()
{
    const int page = currentPage();
    const WizardPreset preset = m_request.preset;
    const int next = NextPage(preset, WizardKind(input()), page);
    if (next == page)
        return;
    // Leaving page 1, a preset with a fixed kind gets that kind checked; next was already computed
    // from the kind checked before.
    if (page == 1) {
        if (const auto fixed = PresetKind(preset))
            selectKind(*fixed);
    } else if (page == 3 && preset == WizardPreset::ProgramRun) {
        // A program runs at its moment.
        RBalert[int(WizardAlertChoice::AtMoment)]->setChecked(true);
    }
    showPage(next);
}

// Mirrors goNext: nothing happens when PreviousPage returns the same page.
void TFtodo_varazslo::goBack()
{
    const int page = currentPage();
    const int previous = PreviousPage(m_request.preset, WizardKind(input()), page);
    if (previous != page)
        showPage(previous);
}

void TFtodo_varazslo::ValidateWizardPages()
{
    if (m_loading)
        return;
    // Calls the free function of the same name, with the current year.
    const WizardValidity v = ::ValidateWizardPages(input(), dtv::toDate(Today()).year());
    const int page = currentPage();
    const bool modifying = m_request.todoId >= 0;
    const bool note = m_request.preset == WizardPreset::Note;
    bool pageValid = true;
    switch (page) {
    case 1:
        pageValid = v.page1;
        break;
    case 2:
        pageValid = v.page2;
        break;
    case 3:
        pageValid = v.page3;
        break;
    case 4:
        pageValid = v.page4;
        break;
    default:
        break;
    }
    // Back from page 2 on, Next on pages 1 to 4 except a note's page 1, Finish on page 5, on a
    // note's page 1, or on every page while modifying. Modifying on page 2 shows all three, with
    // Finish enabled only when every page is valid.
    SBback->setVisible(page >= 2);
    SBnext->setVisible(page <= 4 && !(page == 1 && note));
    SBfinish->setVisible(page == 5 || (page == 1 && note) || modifying);
    SBnext->setEnabled(pageValid);
    // A note finishes from page 1, so only that page must be valid there.
    SBfinish->setEnabled(page == 1 && note ? v.page1 : v.all());
}

// The category's name and every lead unit's name come from the combos, in the current language;
// the summary gives the ten labels in Lsum order.
void TFtodo_varazslo::FillSummaryPage()
{
    WizardSummaryNames names;
    names.category = CBkategoria->currentText();
    for (int i = 0; i < CBalert_elotte->count(); ++i)
        names.leadUnits << CBalert_elotte->itemText(i);
    const std::array<QString, 10> texts = SummarizeWizard(input(), names, Now()).labels();
    for (size_t i = 0; i < texts.size(); ++i)
        Lsum[i]->setText(texts[i]);
}

// Index 0 of the category combo, or no index, gives no category name; the sound goes along only
// while the panel's box is checked.
WizardValues TFtodo_varazslo::valuesForFinish() const
{
    WizardFinishContext context;
    context.todoId = m_request.todoId;
    context.datePageShown = m_datePageShown;
    if (CBkategoria->currentIndex() > 0)
        context.categoryName = CBkategoria->currentText();
    context.sound = RecPlay1->PanelCheckBox->isChecked() ? RecPlay1->sound() : QByteArray();
    return WizardValuesFromInput(input(), context, Now());
}

void TFtodo_varazslo::finish()
{
    // A recurring rule with no occurrence ahead cannot be finished into a to-do.
    const WizardValues values = valuesForFinish();
    const bool recurring =
        RecurrenceKind(values.rule.ism_tip.value_or(0)) != RecurrenceKind::None;
    // It returns without a message, and the wizard stays open; name days pass this check.
    if (recurring && values.spanStart == 0 &&
        values.preset != WizardPreset::NameDay)
        return;
    FinishResult result;
    // Warnings show as they come; a ZirpaError is reported and the wizard stays open for another
    // try.
    try {
        result =
            FinishWizard(m_dm, values, [](const QString& warning) { ShowWarningBox(warning); });
    } catch (const ZirpaError& error) {
        ShowErrorBox(error.message());
        return;
    }
    switch (result.outcome) {
    case FinishResult::Outcome::NoKnownName:
        return; // the warnings said why; the wizard stays open
    case FinishResult::Outcome::RowVanished:
        ShowWarningBox(ConstText(u"SXZirpaTodoVanished"));
        return;
    case FinishResult::Outcome::Written:
        break;
    }
    // Playback stops before the main window is told and the dialog closes; afterFinish may be
    // unset.
    RecPlay1->StopPlaying();
    if (afterFinish)
        afterFinish(result.lastId);
    done(kFinished);
}

int TFtodo_varazslo::helpTopic() const
{
    // Modifying opens the same topic for every preset; a new to-do opens its preset's topic.
    return m_request.todoId >= 0 ? 210 : kPresets[int(m_request.preset)].helpTopic;
}

void TFtodo_varazslo::keyPressEvent(QKeyEvent* event)
{
    // F1 opens the same topic as the help button.
    if (event->key() == Qt::Key_F1) {
        ShowHelpTopic(helpTopic());
        return;
    }
    // F4 is consumed and does nothing.
    if (event->key() == Qt::Key_F4)
        return;
    QDialog::keyPressEvent(event);
}

void TFtodo_varazslo::hideEvent(QHideEvent* event)
{
    // Stops playback however the dialog closes: Finish, Cancel or Escape.
    RecPlay1->StopPlaying();
    QDialog::hideEvent(event);
}
