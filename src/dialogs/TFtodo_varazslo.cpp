#include "dialogs/TFtodo_varazslo.h"

#include "common/FieldValues.h"

#include "common/Clock.h"
#include "common/DateFormat.h"
#include "common/Languages.h"
#include "common/ProgramPaths.h"
#include "common/TextConstants.h"
#include "common/TextUtil.h"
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

struct PageText
{
    const char* title;
    const char* subtitle;
};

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

struct PresetTexts
{
    const char16_t* label;
    const char16_t* hint; // nullptr: none
    int helpTopic;
};

constexpr PresetTexts kPresets[] = {
    {u"SXZirpaDescTodo", u"SXZirpaDescHintTodo", 150},
    {u"SXZirpaDescNames", u"SXZirpaDescHintNames", 380},
    {u"SXZirpaDescEvent", u"SXZirpaDescHintEvent", 390},
    {u"SXZirpaDescDeadline", u"SXZirpaDescHintDeadline", 400},
    {u"SXZirpaDescNote", u"SXZirpaDescHintNote", 410},
    {u"SXZirpaDescPath", nullptr, 450},
};

QString plainNumber(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("00") : text;
}

// In a pair of two-digit edits, a second digit moves on to the partner, and
// Backspace in the empty partner moves back.
class PairHop : public QObject
{
public:
    PairHop(QLineEdit* first, QLineEdit* second) : QObject(first), m_first(first), m_second(second)
    {
        connect(first, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (text.size() >= 2) {
                m_second->setFocus();
                m_second->selectAll();
            }
        });
        second->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_second && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace &&
            m_second->text().isEmpty()) {
            m_first->setFocus();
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
    buildPages();
    RecPlay1->Table = &m_dm.Ttodo;
    new PairHop(Eora, Eperc);
    new PairHop(Ealert_ora, Ealert_perc);
    new PairHop(Eism2_nap_tol, Eism2_nap_ig);
    connect(SBnext, &QPushButton::clicked, this, &TFtodo_varazslo::goNext);
    connect(SBback, &QPushButton::clicked, this, &TFtodo_varazslo::goBack);
    connect(SBfinish, &QPushButton::clicked, this, &TFtodo_varazslo::finish);
    connect(SBsugo, &QToolButton::clicked, this, [this] { ShowHelpTopic(helpTopic()); });
    connect(ErunBrowse, &QToolButton::clicked, this, [this] {
        const QString path =
            CurrentPrompter().openFileName(this, m_browseTitle, ExistingBrowseFolder(),
                                           m_browseFilter);
        if (!path.isEmpty())
            Erun->setText(path);
    });
    connect(kindButtons, &QButtonGroup::idClicked, this, &TFtodo_varazslo::kindClicked);
    connect(ismButtons, &QButtonGroup::idClicked, this, [this](int id) {
        if ((id == 2 || id == 3) &&
            std::count_if(std::begin(CHBism), std::end(CHBism),
                          [](QCheckBox* c) { return c->isChecked(); }) > 1) {
            for (QCheckBox* c : CHBism)
                c->setChecked(false);
        }
        updateRecurrencePanels();
    });
    for (int d = 0; d < 7; ++d) {
        connect(CHBism[d], &QCheckBox::clicked, this, [this, d](bool checked) {
            // Weekly rules take one day: the click's day alone.
            if (checked && (RBism[2]->isChecked() || RBism[3]->isChecked())) {
                for (int other = 0; other < 7; ++other) {
                    if (other != d)
                        CHBism[other]->setChecked(false);
                }
            }
        });
    }
    connect(ism2Buttons, &QButtonGroup::idClicked, this, [this] { updateRecurrencePanels(); });
    connect(alertButtons, &QButtonGroup::idClicked, this, [this] {
        updateAlertPanels();
        if (RBalert[2]->isChecked()) {
            Ealert_elotte->setFocus();
            Ealert_elotte->selectAll();
        } else if (RBalert[3]->isChecked() || RBalert[4]->isChecked()) {
            Ealert_ora->setFocus();
        }
    });
    connect(CHBalert_next, &QCheckBox::toggled, this, [this](bool on) {
        DTPalert_next_datum->setVisible(on);
        DTPalert_next_ido->setVisible(on);
    });
    connect(PCism, &QTabWidget::currentChanged, this, &TFtodo_varazslo::updateRecurrencePanels);
    connect(PCism2, &QTabWidget::currentChanged, this, &TFtodo_varazslo::updateRecurrencePanels);
    connectValidation();
    retranslate();
    connect(&Languages::instance(), &Languages::languageChanged, this,
            &TFtodo_varazslo::retranslate);
}

TFtodo_varazslo::~TFtodo_varazslo() = default;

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

void TFtodo_varazslo::prepare(const WizardRequest& request)
{
    m_loading = true;
    m_request = request;
    setWindowTitle(ConstText(request.todoId < 0 ? u"SXZirpaTitleTodoWizardNew"
                                                : u"SXZirpaTitleTodoWizardModify"));
    m_datePageShown = false;
    FillMonthAndWeekdayCombos();
    setDefaults();
    applyPreset();
    if (request.hasPresetMoment) {
        setDuration(request.presetDuration);
        DTP->setSelectedDate(dtv::toDate(request.presetStart));
        const QTime time = dtv::toTime(request.presetStart);
        Eora->setText(QString::number(time.hour()));
        Eperc->setText(QString::number(time.minute()));
    }
    if (request.todoId >= 0)
        loadRow(request.todoId);
    m_loading = false;
    showPage(1);
    if (request.preset == WizardPreset::ProgramRun) {
        Erun->setFocus();
    } else {
        Eleiras->setFocus();
        placeCaretAfterDescription();
    }
}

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

void TFtodo_varazslo::setDefaults()
{
    for (QLineEdit* e : {Eleiras, Eugyintezo, Eduration, Eora, Eperc, Eism_havonta_nap,
                         Eism_evente_nap, Eism2_nap_tol, Eism2_nap_ig, Eism2_evnap_tol,
                         Eism2_evnap_ig, Ealert_elotte, Ealert_ora, Ealert_perc, Erun})
        e->clear();
    CBduration_tip->setCurrentIndex(0);
    CHBfontos->setChecked(false);
    kindButtons->setExclusive(false);
    for (QRadioButton* r : RBtip)
        r->setChecked(false);
    kindButtons->setExclusive(true);
    const QDate today = dtv::toDate(Today());
    DTP->setSelectedDate(today);
    DTPtol->setSelectedDate(today);
    DTPig->setSelectedDate(today.addDays(1));
    RBalert[0]->setChecked(true);
    CBalert_elotte->setCurrentIndex(1);
    Ealert_nappalelotte->setText(QStringLiteral("1"));
    PCism->setCurrentIndex(0);
    RBism[0]->setChecked(true);
    for (QCheckBox* c : CHBism)
        c->setChecked(false);
    PCism2->setCurrentIndex(0);
    RBism2[2]->setChecked(true);
    Palert_next->hide();
    CHBalert_next->setChecked(false);
    DTPalert_next_datum->setDate(today);
    DTPalert_next_ido->setTime(dtv::toTime(Now()));
    DTPalert_next_datum->hide();
    DTPalert_next_ido->hide();
    RecPlay1->Clear();
    updateRecurrencePanels();
    updateAlertPanels();
}

void TFtodo_varazslo::applyPreset()
{
    const WizardPreset preset = m_request.preset;
    qint64 category = -1;
    try {
        if (preset == WizardPreset::NameDay)
            category = ReadSetting(m_dm, QStringLiteral("nevnap_kategoria")).toLongLong();
        else if (preset == WizardPreset::ProgramRun)
            category = ReadSetting(m_dm, QStringLiteral("futtatas_kategoria")).toLongLong();
    } catch (const ZirpaError&) {
        category = -1;
    }
    FillCategoryCombo(category);
    const PresetTexts& texts = kPresets[int(preset)];
    LEleiras->setText(ConstText(texts.label));
    Eleiras->setToolTip(texts.hint ? ConstText(texts.hint) : QString());
    const bool programRun = preset == WizardPreset::ProgramRun;
    Eleiras->setVisible(!programRun);
    ErunBox->setVisible(programRun);
    RecPlay1->setVisible(!programRun);
    const bool noDuration = programRun || preset == WizardPreset::Note;
    LEduration->setVisible(!noDuration);
    Eduration->setVisible(!noDuration);
    CBduration_tip->setVisible(!noDuration);
}

void TFtodo_varazslo::FillCategoryCombo(qint64 selectId)
{
    const QSignalBlocker block(CBkategoria);
    CBkategoria->clear();
    CBkategoria->addItem(ConstText(u"SXZirpaNotGiven"));
    int selected = 0;
    try {
        Query q(m_dm.DB);
        q.setSql(QStringLiteral("SELECT id, nev, kep FROM kategoria ORDER BY ord"));
        for (q.open(); !q.eof(); q.next()) {
            const int kep = IntOr(q.value(QStringLiteral("kep")), -1);
            CBkategoria->addItem(Pictures::categoryIcon(kep),
                                 q.value(QStringLiteral("nev")).toString());
            if (IntOr(q.value(QStringLiteral("id")), -1) == selectId)
                selected = CBkategoria->count() - 1;
        }
    } catch (const ZirpaError&) {
        // the list stays with what it could read
    }
    CBkategoria->setCurrentIndex(selected);
}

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

void TFtodo_varazslo::setDuration(int minutes)
{
    if (minutes == 0) {
        Eduration->clear();
        CBduration_tip->setCurrentIndex(0);
    } else if (minutes % 1440 == 0) {
        Eduration->setText(QString::number(minutes / 1440));
        CBduration_tip->setCurrentIndex(2);
    } else if (minutes % 60 == 0) {
        Eduration->setText(QString::number(minutes / 60));
        CBduration_tip->setCurrentIndex(1);
    } else {
        Eduration->setText(QString::number(minutes));
        CBduration_tip->setCurrentIndex(0);
    }
}

void TFtodo_varazslo::loadRow(qint64 id)
{
    TableCursor& t = m_dm.Ttodo;
    try {
        t.open();
        if (!t.locate(QStringLiteral("id"), id)) {
            t.close();
            return;
        }
        const TodoRecord todo = ReadTodoRecord(t);
        if (m_request.preset == WizardPreset::ProgramRun) {
            Erun->setText(todo.run.value_or(QString()));
            Eleiras->clear();
        } else {
            Eleiras->setText(todo.leiras.value_or(QString()));
        }
        Eugyintezo->setText(todo.ugyintezo.value_or(QString()));
        setDuration(todo.duration.value_or(0));
        FillCategoryCombo(int(todo.kategoria.value_or(-1)));
        if (m_request.preset != WizardPreset::ProgramRun)
            RecPlay1->LoadFromField(QStringLiteral("hang"));
        CHBfontos->setChecked(todo.prioritas.value_or(3) == 5);
        const int kind = todo.tip ? int(*todo.tip) : -1;
        if (kind >= 0 && kind <= 5)
            RBtip[kind]->setChecked(true);

        // A date that is missing or no real date opens on today.
        const QDate from = dtv::toDate(todo.datum_tol.value_or(Today()));
        const QDate until = dtv::toDate(todo.datum_ig.value_or(Today()));
        const QTime time = dtv::toTime(todo.ido_tol.value_or(0));
        if (kind == 0) {
            DTP->setSelectedDate(from);
            Eora->setText(QString::number(time.hour()));
            Eperc->setText(QString::number(time.minute()));
        } else if (kind == 1 || kind == 3) {
            DTP->setSelectedDate(from);
        } else if (kind == 2) {
            DTP->setSelectedDate(until);
        } else if (kind == 4) {
            DTPtol->setSelectedDate(from);
            DTPig->setSelectedDate(until);
        }

        const tism& rule = todo.rule;
        const int ismTip = rule.ism_tip.value_or(0);
        const int nap = rule.ism_nap.value_or(0);
        const int napIg = rule.ism_nap_ig.value_or(0);
        const int ho = rule.ism_ho.value_or(0);
        const int hoIg = rule.ism_ho_ig.value_or(0);
        const int hetnap = rule.ism_hetnap.value_or(0);
        const int hetnapIg = rule.ism_hetnap_ig.value_or(0);
        if ((kind == 0 || kind == 1) && ismTip > 0 && ismTip <= 6) {
            PCism->setCurrentIndex(1);
            RBism[ismTip - 1]->setChecked(true);
            if (ismTip == 2) {
                for (int d = 0; d < 7; ++d)
                    CHBism[d]->setChecked(rule.hn[size_t(d)]);
            } else if ((ismTip == 3 || ismTip == 4) && hetnap >= 1 && hetnap <= 7) {
                CHBism[hetnap - 1]->setChecked(true);
            } else if (ismTip == 5) {
                Eism_havonta_nap->setText(QString::number(nap));
            } else if (ismTip == 6) {
                CBism_evente_ho->setCurrentIndex(ho - 1);
                Eism_evente_nap->setText(QString::number(nap));
            }
        } else if (kind == 4 && ismTip >= 3 && ismTip <= 6) {
            PCism2->setCurrentIndex(1);
            RBism2[ismTip - 3]->setChecked(true);
            if (ismTip == 3 || ismTip == 4) {
                CBism2_hetnap_tol->setCurrentIndex(hetnap - 1);
                CBism2_hetnap_ig->setCurrentIndex(hetnapIg - 1);
            } else if (ismTip == 5) {
                Eism2_nap_tol->setText(QString::number(nap));
                Eism2_nap_ig->setText(QString::number(napIg));
            } else {
                CBism2_ho_tol->setCurrentIndex(ho - 1);
                CBism2_ho_ig->setCurrentIndex(hoIg - 1);
                Eism2_evnap_tol->setText(QString::number(nap));
                Eism2_evnap_ig->setText(QString::number(napIg));
            }
        }

        const int alertTip = todo.alert_tip.value_or(0);
        const int elotte = todo.alert_elotte.value_or(0);
        const QTime alertTime = dtv::toTime(todo.alert_ido.value_or(0));
        if (alertTip == 1 && elotte != 0) {
            RBalert[2]->setChecked(true);
            const auto [unit, number] = LeadInUnits(elotte);
            CBalert_elotte->setCurrentIndex(unit);
            Ealert_elotte->setText(QString::number(number));
        } else if (alertTip == 1) {
            RBalert[1]->setChecked(true);
        } else if (alertTip == 2 || alertTip == 3) {
            RBalert[alertTip + 1]->setChecked(true);
            Ealert_ora->setText(QString::number(alertTime.hour()));
            Ealert_perc->setText(QString::number(alertTime.minute()));
            if (alertTip == 3)
                Ealert_nappalelotte->setText(QString::number(todo.alert_nappalelotte.value_or(1)));
        }
        if (todo.alert_volt.value_or(false)) {
            Palert_next->show();
            const auto next = todo.alert_next;
            CHBalert_next->setChecked(next && *next != 0);
            if (next && *next != 0) {
                DTPalert_next_datum->setDate(dtv::toDate(*next));
                DTPalert_next_ido->setTime(dtv::toTime(*next));
            }
        }
        t.close();
    } catch (const ZirpaError&) {
        t.close(); // what could be read stays; the rest keeps its default
    }
    updateRecurrencePanels();
    updateAlertPanels();
}

int TFtodo_varazslo::currentPage() const
{
    return W->currentIndex() + 1;
}

WizardInput TFtodo_varazslo::input() const
{
    WizardInput in;
    in.preset = m_request.preset;
    in.leiras = Eleiras->text();
    in.run = Erun->text();
    in.kind = kindButtons->checkedId();
    in.day = DTP->selectedDate();
    in.hour = Eora->text();
    in.minute = Eperc->text();
    in.recurring = PCism->currentIndex() == 1;
    in.rule1 = std::max(0, ismButtons->checkedId());
    for (int d = 0; d < 7; ++d)
        in.weekdays[size_t(d)] = CHBism[d]->isChecked();
    in.monthlyDay = Eism_havonta_nap->text();
    in.yearlyMonth = CBism_evente_ho->currentIndex();
    in.yearlyDay = Eism_evente_nap->text();
    in.firstDay = DTPtol->selectedDate();
    in.lastDay = DTPig->selectedDate();
    in.recurring2 = PCism2->currentIndex() == 1;
    in.rule2 = std::max(0, ism2Buttons->checkedId());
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
    return in;
}

void TFtodo_varazslo::showPage(int page)
{
    if (currentPage() == 2 && page != 2)
        Pradfoc->setFocus(); // so showing page 2 again does not click a kind
    W->setCurrentIndex(page - 1);
    for (int i = 0; i < 5; ++i) {
        QFont font = routeMap->item(i)->font();
        font.setBold(i == page - 1);
        routeMap->item(i)->setFont(font);
    }
    const QString key = QStringLiteral("w%1").arg(page);
    Ltitle->setText(Languages::instance().windowText(
        QStringLiteral("TFtodo_varazslo"), key + QStringLiteral(".Title"),
        QString::fromUtf8(kPageTexts[page - 1].title)));
    Lsubtitle->setText(Languages::instance().windowText(
        QStringLiteral("TFtodo_varazslo"), key + QStringLiteral(".Subtitle"),
        QString::fromUtf8(kPageTexts[page - 1].subtitle)));
    if (page == 3)
        enterPage3();
    else if (page == 4)
        enterPage4();
    else if (page == 5)
        FillSummaryPage();
    ValidateWizardPages();
}

void TFtodo_varazslo::enterPage3()
{
    const int kind = WizardKind(input());
    const char16_t* heading = u"SXZirpaW3TimeOfEvent";
    if (m_request.preset == WizardPreset::ProgramRun)
        heading = u"SXZirpaW3TimeOfRunning";
    else if (kind == 1)
        heading = u"SXZirpaW3DayOfTodo";
    else if (kind == 2)
        heading = u"SXZirpaW3DeadlineOfTodo";
    else if (kind == 3)
        heading = u"SXZirpaW3TodoASAP";
    Ldatumker->setText(ConstText(heading));
    Pido->setVisible(kind == 0);
    PCdatumido->setCurrentIndex(kind == 4 ? 1 : 0);
    const bool canRecur = kind == 0 || kind == 1;
    PCism->setTabVisible(1, canRecur);
    if (!canRecur)
        PCism->setCurrentIndex(0);
    if (kind == 0)
        Eora->setFocus();
    m_datePageShown = true;
    updateRecurrencePanels();
}

void TFtodo_varazslo::enterPage4()
{
    const bool moment = WizardKind(input()) == 0;
    RBalert[1]->setVisible(moment);
    RBalert[2]->setVisible(moment);
    updateAlertPanels();
}

void TFtodo_varazslo::updateRecurrencePanels()
{
    const int rule = ismButtons->checkedId();
    Pism_hetnapjai->setVisible(rule >= 1 && rule <= 3);
    Pism_havonta->setVisible(rule == 4);
    Pism_evente->setVisible(rule == 5);
    const int rule2 = ism2Buttons->checkedId();
    Pism2_hetente->setVisible(rule2 == 0 || rule2 == 1);
    Pism2_havonta->setVisible(rule2 == 2);
    Pism2_evente->setVisible(rule2 == 3);
    if (!m_loading && rule == 4 && Pism_havonta->isVisible())
        Eism_havonta_nap->setFocus();
}

void TFtodo_varazslo::updateAlertPanels()
{
    const int choice = alertButtons->checkedId();
    Palert_elotte->setVisible(choice == 2 && !RBalert[2]->isHidden());
    Palert_oraperc->setVisible(choice == 3 || choice == 4);
    Palert_nappalelotte->setVisible(choice == 4);
}

void TFtodo_varazslo::kindClicked()
{
    ValidateWizardPages();
    if (m_loading || m_request.preset == WizardPreset::Note)
        return;
    showPage(kindButtons->checkedId() == 5 ? 5 : 3); // one click on a kind advances
}

void TFtodo_varazslo::goNext()
{
    const int page = currentPage();
    const WizardPreset preset = m_request.preset;
    const int kind = WizardKind(input());
    switch (page) {
    case 1:
        if (preset == WizardPreset::NameDay) {
            RBtip[1]->setChecked(true);
            showPage(4);
        } else if (preset == WizardPreset::Event || preset == WizardPreset::ProgramRun) {
            m_loading = true;
            RBtip[0]->setChecked(true);
            m_loading = false;
            showPage(3);
        } else if (preset == WizardPreset::Deadline) {
            m_loading = true;
            RBtip[2]->setChecked(true);
            m_loading = false;
            showPage(3);
        } else if (preset == WizardPreset::Todo) {
            showPage(2);
        }
        break;
    case 2:
        showPage(kind == 5 ? 5 : 3);
        break;
    case 3:
        if (preset == WizardPreset::ProgramRun) {
            RBalert[1]->setChecked(true); // a program runs at its moment
            showPage(5);
        } else {
            showPage(4);
        }
        break;
    case 4:
        showPage(5);
        break;
    default:
        break;
    }
}

void TFtodo_varazslo::goBack()
{
    const int page = currentPage();
    const WizardPreset preset = m_request.preset;
    const int kind = WizardKind(input());
    int target = page - 1;
    if (page == 5 && preset == WizardPreset::Todo && kind == 5)
        target = 2;
    else if (page == 5 && preset == WizardPreset::Note)
        target = 1;
    else if (page == 5 && preset == WizardPreset::ProgramRun)
        target = 3;
    else if (page == 5 && preset == WizardPreset::NameDay)
        target = 4;
    else if (page == 4 && preset == WizardPreset::NameDay)
        target = 1;
    else if (page == 3 && preset != WizardPreset::Todo)
        target = 1;
    showPage(std::max(1, target));
}

void TFtodo_varazslo::ValidateWizardPages()
{
    if (m_loading)
        return;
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
    SBback->setVisible(page >= 2);
    SBnext->setVisible(page <= 4 && !(page == 1 && note));
    SBfinish->setVisible(page == 5 || (page == 1 && note) || modifying);
    SBnext->setEnabled(pageValid);
    SBfinish->setEnabled(page == 1 && note ? v.page1 : v.all());
}

void TFtodo_varazslo::FillSummaryPage()
{
    const WizardInput in = input();
    const int kind = WizardKind(in);
    const QString dashes = QStringLiteral("---");
    auto orDashes = [&](const QString& text) { return text.isEmpty() ? dashes : text; };

    if (m_request.preset == WizardPreset::ProgramRun) {
        Lsum[0]->setText(ProgramRunDescription(in.run));
    } else {
        Lsum[0]->setText(orDashes(in.leiras));
    }
    Lsum[1]->setText(CBkategoria->currentText());
    Lsum[2]->setText(orDashes(Eugyintezo->text()));
    bool ok = false;
    const int duration = Eduration->text().toInt(&ok);
    const char16_t* units[] = {u"SSajatunitMinutes", u"SSajatunitHours", u"SSajatunitDays"};
    Lsum[3]->setText(ok && duration >= 1 && !Eduration->isHidden()
                         ? QString::number(duration) + u' ' +
                               ConstText(units[std::max(0, CBduration_tip->currentIndex())])
                         : dashes);
    Lsum[4]->setText(
        ConstText(CHBfontos->isChecked() ? u"SXZirpaVeryImportant" : u"SXZirpaNotImportant"));
    Lsum[5]->setText(
        kind >= 0 && kind <= 5 ? ConstText(QStringLiteral("SXZirpaTodoTip%1").arg(kind)) : dashes);

    // Recurrence in words.
    const tism rule = ReadRecurrenceRule(in);
    const int type = rule.ism_tip.value_or(0);
    QString ism = dashes;
    const QString time = in.hour + u':' + plainNumber(in.minute);
    // Kind 1 has no time of day: its phrases leave the time out.
    auto withTime = [&](const char16_t* constant, QStringList values) {
        QString text = ConstText(constant, values);
        if (kind == 1)
            text.replace(QStringLiteral(" -kor"), QString())
                .replace(QStringLiteral("-kor"), QString());
        return text.simplified();
    };
    const QLocale& locale = Languages::instance().locale();
    QStringList weekdayNames;
    for (int d = 0; d < 7; ++d) {
        if (in.weekdays[size_t(d)])
            weekdayNames << locale.dayName(d + 1, QLocale::LongFormat);
    }
    const QString weekdays = weekdayNames.join(QStringLiteral(", "));
    if (m_request.preset == WizardPreset::NameDay) {
        ism = ConstText(u"SXZirpaAnnually");
    } else if (kind == 4 && type > 0) {
        if (type == 3 || type == 4)
            ism =
                ConstText(type == 3 ? u"SXZirpaOnEveryWeekBetween" : u"SXZirpaOnEvery2WeekBetween",
                          {CBism2_hetnap_tol->currentText(), CBism2_hetnap_ig->currentText()});
        else if (type == 5)
            ism = ConstText(u"SXZirpaOnEveryMonthBetween", {in.firstMonthDay, in.lastMonthDay});
        else
            ism = ConstText(u"SXZirpaOnEveryYearBetweenMDMD",
                            {CBism2_ho_tol->currentText(), in.firstYearDay,
                             CBism2_ho_ig->currentText(), in.lastYearDay});
    } else if (type == 1) {
        ism = ConstText(u"SXZirpaEveryDay") + (kind == 0 ? u' ' + time : QString());
    } else if (type == 2) {
        ism = withTime(u"SXZirpaOnEveryWeekAt", {kind == 0 ? time : QString()}) + u' ' +
              ConstText(u"SXZirpaOnTheseDays") + u' ' + weekdays;
    } else if (type == 3 || type == 4) {
        ism = withTime(type == 3 ? u"SXZirpaOnEveryWeekAt" : u"SXZirpaOnEvery2WeekAt",
                       {kind == 0 ? time : QString()}) +
              u' ' + ConstText(u"SXZirpaOnThisDay") + u' ' + weekdays;
    } else if (type == 5) {
        ism = withTime(u"SXZirpaOnEveryMonthAt", {in.monthlyDay, kind == 0 ? time : QString()});
    } else if (type == 6) {
        ism =
            withTime(u"SXZirpaOnEveryYearGivenMonthDayAt",
                     {CBism_evente_ho->currentText(), in.yearlyDay, kind == 0 ? time : QString()});
    }
    Lsum[6]->setText(ism);

    const WizardSpan span = ComputeWizardSpan(in, Now());
    auto moment = [&](DateTimeValue value, DateTimeValue nameDayTime) {
        if (value == 0)
            return dashes;
        if (m_request.preset == WizardPreset::NameDay)
            return ConstText(u"SXZirpaDayOfNameDay") + u' ' +
                   FormatLocalDateTime(ConstText(u"SSajatunitDTShortTime"), nameDayTime);
        return FormatLocalDateTime(ConstText(u"SSajatunitDTShortDate") + u' ' +
                                       ConstText(u"SSajatunitDTShortTime"),
                                   value);
    };
    Lsum[7]->setText(moment(span.start, 0.0));
    Lsum[8]->setText(moment(span.end, dtv::kEndOfDay));

    QString alert = dashes;
    const QString alertTime = in.alertHour + u':' + plainNumber(in.alertMinute);
    if (m_request.preset != WizardPreset::ProgramRun && kind != 5) {
        switch (in.alert) {
        case WizardAlertChoice::AtMoment:
            alert = ConstText(u"SXZirpaAtMoment");
            break;
        case WizardAlertChoice::Before:
            alert = in.leadNumber + u' ' + CBalert_elotte->currentText();
            break;
        case WizardAlertChoice::OnTheDay:
            alert = ConstText(u"SXZirpaOnThatDayAt", {in.alertHour, plainNumber(in.alertMinute)});
            break;
        case WizardAlertChoice::DayBefore:
            alert = in.daysBefore == u"1"
                        ? ConstText(u"SXZirpa1DayBeforeAt", {alertTime})
                        : ConstText(u"SXZirpaXDaysBefore", {in.daysBefore}) + u' ' + alertTime;
            break;
        case WizardAlertChoice::None:
            break;
        }
    }
    Lsum[9]->setText(alert);
}

WizardValues TFtodo_varazslo::valuesForFinish() const
{
    const WizardInput in = input();
    WizardValues v;
    v.todoId = m_request.todoId;
    v.preset = m_request.preset;
    v.leiras = in.leiras;
    v.run = in.run;
    v.ugyintezo = Eugyintezo->text();
    bool ok = false;
    const int duration = Eduration->text().toInt(&ok);
    const int unitMinutes[] = {1, 60, 1440};
    v.durationMinutes =
        ok ? duration * unitMinutes[std::max(0, CBduration_tip->currentIndex())] : 0;
    v.veryImportant = CHBfontos->isChecked();
    if (CBkategoria->currentIndex() > 0)
        v.categoryName = CBkategoria->currentText();
    v.sound = RecPlay1->PanelCheckBox->isChecked() ? RecPlay1->sound() : QByteArray();
    v.kind = WizardKind(in);
    v.datePageShown = m_datePageShown;
    const WizardSpan span = ComputeWizardSpan(in, Now());
    v.spanStart = span.start;
    v.spanEnd = span.end;
    v.rule = ReadRecurrenceRule(in);
    v.alert = in.alert;
    v.alertLeadMinutes = in.leadNumber.toInt() * LeadUnitMinutes(in.leadUnit);
    v.alertDaysBefore = in.daysBefore.toInt();
    v.alertTime = dtv::encodeTime(in.alertHour.toInt(), in.alertMinute.toInt());
    v.nextAlertPanelShown = !Palert_next->isHidden();
    if (v.nextAlertPanelShown && CHBalert_next->isChecked())
        v.nextAlert =
            dtv::fromDate(DTPalert_next_datum->date()) + dtv::fromTime(DTPalert_next_ido->time());
    return v;
}

void TFtodo_varazslo::finish()
{
    // A recurring rule with no occurrence ahead cannot be finished into a to-do.
    const WizardValues values = valuesForFinish();
    if (values.rule.ism_tip.value_or(0) > 0 && values.spanStart == 0 &&
        values.preset != WizardPreset::NameDay)
        return;
    FinishResult result;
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
    RecPlay1->StopPlaying();
    if (afterFinish)
        afterFinish(result.lastId);
    done(kFinished);
}

int TFtodo_varazslo::helpTopic() const
{
    return m_request.todoId >= 0 ? 210 : kPresets[int(m_request.preset)].helpTopic;
}

void TFtodo_varazslo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowHelpTopic(helpTopic());
        return;
    }
    if (event->key() == Qt::Key_F4)
        return;
    QDialog::keyPressEvent(event);
}

void TFtodo_varazslo::hideEvent(QHideEvent* event)
{
    RecPlay1->StopPlaying();
    QDialog::hideEvent(event);
}
