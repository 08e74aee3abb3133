// The to-do wizard's pages: controls, captions and hints.
#include "dialogs/HolidayCalendarMarks.h"
#include "dialogs/PanelBesideOption.h"
#include "dialogs/TFtodo_varazslo.h"

#include "common/Languages.h"
#include "common/TextConstants.h"
#include "common/ui/Pictures.h"
#include "common/ui/WindowUtil.h"
#include "integration/TRecPlay.h"
#include "model/Holidays.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the widget tree of a five-page to-do wizard and fills in every caption and tool tip.
// buildPages lays out a route list on the left and a title, a stacked widget W holding the pages
// from buildPage1 to buildPage5, and a navigation button row on the right. Each builder keeps the
// controls it needs as members and gives each control an object name through Named. retranslate
// later turns those object names into translation keys such as "RBtip3.Caption" and finds unkept
// labels with findChild, so the names in the builders and in retranslate must stay identical.
// retranslate needs buildPages to have run first, because it uses members, the route list items
// and the looked-up labels without checking for null.
QString t(const QString& key, const char* hungarian)
{
    // Looks the key up under the fixed window key of this dialog and passes the built-in UTF-8
    // text as the fallback, so every call site carries its own default wording next to its key.
    return Languages::instance().windowText(QStringLiteral("TFtodo_varazslo"), key,
                                            QString::fromUtf8(hungarian));
}

// Creates a short numeric field owned by parent: at most digits characters and DigitKeyFilter
// installed on it. The width grows by 10 px per digit, so the wizard's 2-, 3- and 4-digit fields
// come out 34, 44 and 54 px wide.
QLineEdit* numberEdit(const QString& name, int digits, QWidget* parent)
{
    auto* edit = Named(new QLineEdit(parent), name);
    edit->setMaxLength(digits);
    edit->setFixedWidth(14 + 10 * digits);
    DigitKeyFilter::installOn(edit);
    return edit;
}

// Makes a named frameless QFrame used only as a container: either a layout holds it or a
// PanelBesideOption positions it.
QFrame* panel(const QString& name, QWidget* parent)
{
    auto* frame = Named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

// Index k is the fallback caption of RBtip[k], which is also button id k in kindButtons, so the
// six entries must stay in the same order as the radio buttons.
const char* const kKindCaptions[] = {"Konkrét időpontban",    "Adott napon",
                                     "Határidőig bármikor",   "Dátumtól kezdve bármikor",
                                     "Dátum intervallumban ", "Bármikor"};
// Fallback tool tips for RBtip[0..5] in the same order. The embedded newlines make the tips show
// as several lines.
const char* const kKindHints[] = {
    "esemény beírása\ndátum és óra, perc adható meg\n(lehet rendszeresen ismétlődő is)",
    "a teendőt egy adott napon kell elintézni\n00:00 és 23:59 között\n(lehet rendszeresen "
    "ismétlődő is)",
    "adott határidőig kell elintézni\nmostantól elintézhető",
    "a teendő bármikor elintézhető\negy adott dátumtól kezdve",
    "két dátum között kell elintézni\n(lehet rendszeresen ismétlődő is)",
    "dátum és idő nélküli teendő"};
// Fallback texts for the word-wrapped LtipInfo labels shown beside each kind button, one per kind
// in the same index order.
const char* const kKindInfos[] = {
    "Dátum és időpont (óra,perc) adható meg. Akkor válassza ezt a lehetőséget, ha egy eseményt, "
    "vagy "
    "találkozót szeretne felírni.",
    "Csak dátum megadására lesz lehetőség. Akkor válassza ezt, ha a teendot egy adott napon kell "
    "elintézni és "
    "hamarabb nem lehet.",
    "A teendő a mai naptól kezdve bármikor elintézhető a megadott határidő napjáig. Határidős "
    "munkáknál célszerű "
    "ezt választani.",
    "A teendő most még nem intézhető el, csak egy adott naptól kezdve. A teendőnek nincs "
    "határideje, az adott "
    "naptól kezdve bármikor elintézhető.",
    "A teendő egy adott dátumtól egy másik dátumig intézhető csak el. Pl.: zöldkártya megújítás "
    "jövő hónap "
    "1.-től 14.-ig",
    "A teendő már a mai naptól kezdve elintézhető és nincs elintézési határidő megadva."};
// Six captions whose index matches ismNames in buildPage3 and the ids in ismButtons. kIsmHints
// below follows the same order.
const char* const kIsmCaptions[] = {"Minden nap", "Hét adott napjain", "Hetente",
                                    "2 hetente",  "Havonta",           "Évente"};
const char* const kIsmHints[] = {"minden nap egyszer el kell intézni",
                                 "minden héten, minden kiválasztott napon egyszer el kell intézni",
                                 "minden héten el kell intézni egyszer a kiválasztott napon",
                                 "minden második héten el kell intézni egyszer a kiválasztott "
                                 "napon\n(legeloször az aktuális/következo héten)",
                                 "minden hónapban a megadott napon el kell intézni",
                                 "minden évben a megadott hónapban és napon el kell intézni"};
// Four captions for the second recurrence group, matching RBism2 ids 0 to 3 and the entries of
// kIsm2Hints.
const char* const kIsm2Captions[] = {"Hetente", "2 hetente", "Havonta", "Évente"};
const char* const kIsm2Hints[] = {
    "minden héten egyszer el kell intézni", "minden második héten egyszer el kell intézni",
    "minden hónapban egyszer el kell intézni", "minden évben egyszer el kell intézni"};
// Seven short day labels with Monday first, the same first day the calendars use. Index d labels
// column d of the weekday grid, whose label is named LCHBism_(d+1).
const char* const kDayLabels[] = {"Hé", "Ke", "Sze", "Cs", "P", "Szo", "V"};
const char* const kDayHints[] = {"hétfo",  "kedd",    "szerda",  "csütörtök",
                                 "péntek", "szombat", "vasárnap"};
// Five alert option captions; index i goes with kAlertNames[i] and alert button id i.
const char* const kAlertCaptions[] = {"Nincs figyelmeztetés", "Teendő időpontjában",
                                      "Néhány órával/perccel/stb. előtte", "Aznap adott időpontban",
                                      "Előző nap adott időpontban"};
const char* const kAlertHints[] = {
    "ne jelenítsen meg figyelmeztető ablakot a program",
    "figyelmeztető ablak megjelenítése\na teendő megadott időpontjában",
    "figyelmeztető ablak megjelenítése\na teendő megadott időpontja elott valamennyivel",
    "figyelmeztető ablak megjelenítése\na teendő napján vagy határidőnapján",
    "figyelmeztető ablak megjelenítése\na teendő (határidő)napja elotti napon"};
// Object names of the five alert buttons, which also serve as the translation key prefixes in
// retranslate. Index 1 is named RBalert_tip_1_0 and index 2 RBalert_tip_1, so the names do not
// follow the index.
const char* const kAlertNames[] = {"RBalert_tip_0", "RBalert_tip_1_0", "RBalert_tip_1",
                                   "RBalert_tip_2", "RBalert_tip_3"};
// Five fallback unit texts for the CBalert_elotte items, set in the same loop as the alert buttons
// because both lists have five entries.
const char* const kLeadUnits[] = {"perccel előtte", "órával előtte", "nappal előtte",
                                  "héttel előtte", "hónappal előtte"};
// Ten caption fallbacks paired by index with kSummaryNames. Both arrays must keep the same length
// and order.
const char* const kSummaryCaptions[] = {
    "Leírás:",    "Kategória:",     "Ügyintéző:",  "Időtartam:",
    "Prioritás:", "Típus:",         "Ismétlodés:", "Leghamarabb elintézhető:",
    "Határidő:",  "Figyelmeztetés:"};
// Object names of the ten summary value labels. Each caption label gets the name "LC" plus the
// value name, for example Lleiras gets the caption LCLleiras, which is how retranslate finds it.
const char* const kSummaryNames[] = {"Lleiras",    "Lkategoria", "Lugyintezo", "Lduration",
                                     "Lprioritas", "Ltipus",     "Lism",       "Ltol",
                                     "Lig",        "Lalert"};

} // namespace

// Creates the whole dialog layout once. The captions stay empty until retranslate runs.
void TFtodo_varazslo::buildPages()
{
    // Passing this installs the outer layout directly on the dialog.
    auto* outer = new QHBoxLayout(this);
    // The route list is display only: it has no selection and takes no focus. It gets exactly five
    // empty items because retranslate calls item(i) for i from 0 to 4 without a bounds check.
    routeMap = Named(new QListWidget(this), QStringLiteral("routeMap"));
    routeMap->setFixedWidth(130);
    routeMap->setSelectionMode(QAbstractItemView::NoSelection);
    routeMap->setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < 5; ++i)
        routeMap->addItem(QString());
    outer->addWidget(routeMap);

    auto* right = new QVBoxLayout;
    Ltitle = Named(new QLabel(this), QStringLiteral("Ltitle"));
    QFont bold = Ltitle->font();
    bold.setBold(true);
    // Enlarges the title font by 15 percent, for example 9 pt becomes 10.35 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    Ltitle->setFont(bold);
    Lsubtitle = Named(new QLabel(this), QStringLiteral("Lsubtitle"));
    Lsubtitle->setWordWrap(true);
    // Pages are added in order, so stack index 0 to 4 corresponds to buildPage1 to buildPage5.
    // retranslate relies on index 4 being the summary page.
    W = Named(new QStackedWidget(this), QStringLiteral("W"));
    W->addWidget(buildPage1());
    W->addWidget(buildPage2());
    W->addWidget(buildPage3());
    W->addWidget(buildPage4());
    W->addWidget(buildPage5());
    right->addWidget(Ltitle);
    right->addWidget(Lsubtitle);
    // Stretch factor 1 lets the page stack take all spare height, leaving the title labels and
    // button row at their natural size.
    right->addWidget(W, 1);

    auto* buttons = new QHBoxLayout;
    // The help tool button sits at the left, and the stretch after it pushes back, next and finish
    // to the right edge. Icons are fetched by name from Pictures.
    SBsugo = Named(new QToolButton(this), QStringLiteral("SBsugo"));
    SBsugo->setIcon(Pictures::button(QStringLiteral("sugo")));
    SBback = Named(new QPushButton(this), QStringLiteral("SBback"));
    SBnext = Named(new QPushButton(this), QStringLiteral("SBnext"));
    SBfinish = Named(new QPushButton(this), QStringLiteral("SBfinish"));
    SBback->setIcon(Pictures::button(QStringLiteral("vissza")));
    SBnext->setIcon(Pictures::button(QStringLiteral("elore")));
    SBfinish->setIcon(Pictures::button(QStringLiteral("ok")));
    buttons->addWidget(SBsugo);
    buttons->addStretch(1);
    buttons->addWidget(SBback);
    buttons->addWidget(SBnext);
    buttons->addWidget(SBfinish);
    right->addLayout(buttons);
    // Stretch 1 gives the right column all width beyond the fixed 130 px route list.
    outer->addLayout(right, 1);
}

// Builds the first page: description, run target with browse button, category, clerk, duration
// with unit, importance flag and a sound control.
QWidget* TFtodo_varazslo::buildPage1()
{
    // The page is created without a parent; adding it to W in buildPages gives it one.
    auto* page = Named(new QWidget, QStringLiteral("w1"));
    auto* layout = new QVBoxLayout(page);
    LEleiras = Named(new QLabel(page), QStringLiteral("LEleiras"));
    QFont bold = LEleiras->font();
    bold.setBold(true);
    LEleiras->setFont(bold);
    Eleiras = Named(new QLineEdit(page), QStringLiteral("Eleiras"));
    Eleiras->setMaxLength(255);
    // Erun and its browse button share a container with zero margins, so the row lines up with the
    // description field above it.
    ErunBox = Named(new QWidget(page), QStringLiteral("ErunBox"));
    auto* runRow = new QHBoxLayout(ErunBox);
    runRow->setContentsMargins(0, 0, 0, 0);
    Erun = Named(new QLineEdit(ErunBox), QStringLiteral("Erun"));
    ErunBrowse = Named(new QToolButton(ErunBox), QStringLiteral("ErunBrowse"));
    ErunBrowse->setIcon(Pictures::button(QStringLiteral("betoltes")));
    runRow->addWidget(Erun, 1);
    runRow->addWidget(ErunBrowse);
    layout->addWidget(LEleiras);
    layout->addWidget(Eleiras);
    layout->addWidget(ErunBox);

    // Category spans all three grid columns. The duration row holds number, then unit. Column 2
    // stretches so the unit combo and the spanning widgets take the remaining width.
    auto* form = new QGridLayout;
    CBkategoria = Named(new QComboBox(page), QStringLiteral("CBkategoria"));
    CBkategoria->setIconSize(QSize(16, 16));
    LEugyintezo = Named(new QLabel(page), QStringLiteral("LEugyintezo"));
    Eugyintezo = Named(new QLineEdit(page), QStringLiteral("Eugyintezo"));
    Eugyintezo->setMaxLength(20);
    LEduration = Named(new QLabel(page), QStringLiteral("LEduration"));
    // Four digits, so at most 9999 in whatever unit CBduration_tip selects.
    Eduration = numberEdit(QStringLiteral("Eduration"), 4, page);
    CBduration_tip = Named(new QComboBox(page), QStringLiteral("CBduration_tip"));
    // Three placeholder items whose texts retranslate sets by index 0 to 2. setItemText does
    // nothing for an index that does not exist, so the count must match the units array there.
    CBduration_tip->addItems({QString(), QString(), QString()});
    CHBfontos = Named(new QCheckBox(page), QStringLiteral("CHBfontos"));
    form->addWidget(CBkategoria, 0, 0, 1, 3);
    form->addWidget(LEugyintezo, 1, 0);
    form->addWidget(Eugyintezo, 1, 1, 1, 2);
    form->addWidget(LEduration, 2, 0);
    form->addWidget(Eduration, 2, 1);
    form->addWidget(CBduration_tip, 2, 2);
    form->addWidget(CHBfontos, 3, 0, 1, 3);
    form->setColumnStretch(2, 1);
    layout->addLayout(form);
    // The sound control is named through setObjectName rather than Named and added below the form.
    RecPlay1 = new TRecPlay(page);
    RecPlay1->setObjectName(QStringLiteral("RecPlay1"));
    layout->addWidget(RecPlay1);
    layout->addStretch(1);
    return page;
}

// Builds the kind page: six radio buttons, each with an explanatory label beside it.
QWidget* TFtodo_varazslo::buildPage2()
{
    auto* page = Named(new QWidget, QStringLiteral("w2"));
    auto* grid = new QGridLayout(page);
    // The group is owned by the dialog, not the page. Its default exclusive mode allows only one
    // kind at a time, and button id k equals the kind index, so checkedId() yields 0 to 5, or -1
    // when none is checked.
    kindButtons = new QButtonGroup(this);
    for (int k = 0; k < 6; ++k) {
        RBtip[k] = Named(new QRadioButton(page), QStringLiteral("RBtip%1").arg(k));
        LtipInfo[k] = Named(new QLabel(page), QStringLiteral("Ltip%1").arg(k));
        LtipInfo[k]->setWordWrap(true);
        QFont small = LtipInfo[k]->font();
        // Info text is 0.9 times the normal size. The radio button is top-aligned so it stays
        // level with the first line when the info wraps.
        small.setPointSizeF(small.pointSizeF() * 0.9);
        LtipInfo[k]->setFont(small);
        kindButtons->addButton(RBtip[k], k);
        grid->addWidget(RBtip[k], k, 0, Qt::AlignTop);
        grid->addWidget(LtipInfo[k], k, 1);
    }
    grid->setColumnStretch(1, 1);
    // A zero-sized widget that accepts strong focus and is in no layout, so it can take keyboard
    // focus without being visible.
    Pradfoc = Named(new QWidget(page), QStringLiteral("Pradfoc"));
    Pradfoc->setFocusPolicy(Qt::StrongFocus);
    Pradfoc->setFixedSize(0, 0);
    return page;
}

// Builds the date page as a two-sheet stack: sheet index 0 is TS1 and index 1 is TS2, in the order
// they are added below.
QWidget* TFtodo_varazslo::buildPage3()
{
    auto* page = Named(new QWidget, QStringLiteral("w3"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    PCdatumido = Named(new QStackedWidget(page), QStringLiteral("PCdatumido"));
    layout->addWidget(PCdatumido);

    // TS1: kinds 0 to 3.
    auto* ts1 = Named(new QWidget, QStringLiteral("TS1"));
    auto* ts1Layout = new QVBoxLayout(ts1);
    ts1Layout->setContentsMargins(0, 0, 0, 0);
    Ldatumker = Named(new QLabel(ts1), QStringLiteral("Ldatumker"));
    Ldatumker->setAlignment(Qt::AlignCenter);
    QFont bold = Ldatumker->font();
    bold.setBold(true);
    Ldatumker->setFont(bold);
    // Tab 0 holds the single calendar and tab 1 the recurrence choices. retranslate sets the tab
    // texts by these indexes.
    PCism = Named(new QTabWidget(ts1), QStringLiteral("PCism"));
    auto* once = Named(new QWidget, QStringLiteral("TabSheet1"));
    DTP = Named(new QCalendarWidget(once), QStringLiteral("DTP"));
    DTP->setFirstDayOfWeek(Qt::Monday);
    DTP->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The lambda captures this and calls HolidaysInForce(m_dm) each time it is invoked, so the
    // marks follow whatever m_dm holds at that moment rather than when the page was built.
    new HolidayCalendarMarks(DTP, [this] { return HolidaysInForce(m_dm); });
    (new QVBoxLayout(once))->addWidget(DTP);
    auto* recurring = Named(new QWidget, QStringLiteral("TabSheet2"));
    auto* recurringLayout = new QHBoxLayout(recurring);
    auto* choices = new QVBoxLayout;
    ismButtons = new QButtonGroup(this);
    // These names become the object names of RBism[0..5] and therefore the prefixes of their
    // translation keys.
    const char* const ismNames[] = {"RBism_mindennap", "RBism_hetnapjai", "RBism_hetente",
                                    "RBism_2hetente",  "RBism_havonta",   "RBism_evente"};
    for (int i = 0; i < 6; ++i) {
        RBism[i] = Named(new QRadioButton(recurring), QLatin1StringView(ismNames[i]));
        ismButtons->addButton(RBism[i], i);
        choices->addWidget(RBism[i]);
    }
    choices->addStretch(1);
    recurringLayout->addLayout(choices);
    auto* details = new QVBoxLayout;
    // Seven columns with the day label in row 0 and its check box in row 1. Object names count
    // from 1 while CHBism is indexed from 0.
    Pism_hetnapjai = panel(QStringLiteral("Pism_hetnapjai"), recurring);
    auto* days = new QGridLayout(Pism_hetnapjai);
    for (int d = 0; d < 7; ++d) {
        auto* label = Named(new QLabel(Pism_hetnapjai), QStringLiteral("LCHBism_%1").arg(d + 1));
        // Indexes 5 and 6, the last two days of the Monday-first week, are shown in maroon.
        if (d >= 5)
            label->setStyleSheet(QStringLiteral("color: maroon;"));
        CHBism[d] = Named(new QCheckBox(Pism_hetnapjai), QStringLiteral("CHBism_%1").arg(d + 1));
        days->addWidget(label, 0, d, Qt::AlignHCenter);
        days->addWidget(CHBism[d], 1, d, Qt::AlignHCenter);
    }
    // Monthly panel: label, two-digit day field, label. The hint in retranslate describes days 1
    // to 31.
    Pism_havonta = panel(QStringLiteral("Pism_havonta"), recurring);
    auto* monthly = new QHBoxLayout(Pism_havonta);
    Eism_havonta_nap = numberEdit(QStringLiteral("Eism_havonta_nap"), 2, Pism_havonta);
    monthly->addWidget(Named(new QLabel(Pism_havonta), QStringLiteral("Lism_havonta1")));
    monthly->addWidget(Eism_havonta_nap);
    monthly->addWidget(Named(new QLabel(Pism_havonta), QStringLiteral("Lism_havonta2")));
    monthly->addStretch(1);
    // Yearly panel: label, month combo, two-digit day, label. The month combo gets no items here.
    Pism_evente = panel(QStringLiteral("Pism_evente"), recurring);
    auto* yearly = new QHBoxLayout(Pism_evente);
    CBism_evente_ho = Named(new QComboBox(Pism_evente), QStringLiteral("CBism_evente_ho"));
    Eism_evente_nap = numberEdit(QStringLiteral("Eism_evente_nap"), 2, Pism_evente);
    yearly->addWidget(Named(new QLabel(Pism_evente), QStringLiteral("Lism_evente1")));
    yearly->addWidget(CBism_evente_ho);
    yearly->addWidget(Eism_evente_nap);
    yearly->addWidget(Named(new QLabel(Pism_evente), QStringLiteral("Lism_evente2")));
    yearly->addStretch(1);
    // The weekday boxes sit on the chosen option's row, their check boxes level with it.
    new PanelBesideOption(Pism_hetnapjai, ismButtons, choices, 28);
    // Only the monthly and yearly panels go into the details column. The weekday panel stays out
    // of every layout and is placed by the PanelBesideOption above.
    details->addWidget(Pism_havonta);
    details->addWidget(Pism_evente);
    details->addStretch(1);
    recurringLayout->addLayout(details, 1);
    PCism->addTab(once, QString());
    PCism->addTab(recurring, QString());
    // Hour and minute fields, each followed by its unit label, centred by stretches on both sides.
    Pido = panel(QStringLiteral("Pido"), ts1);
    auto* time = new QHBoxLayout(Pido);
    Eora = numberEdit(QStringLiteral("Eora"), 2, Pido);
    Eperc = numberEdit(QStringLiteral("Eperc"), 2, Pido);
    time->addStretch(1);
    time->addWidget(Eora);
    time->addWidget(Named(new QLabel(Pido), QStringLiteral("Lora")));
    time->addWidget(Eperc);
    time->addWidget(Named(new QLabel(Pido), QStringLiteral("Lperc")));
    time->addStretch(1);
    // Top to bottom: heading, recurrence tabs (taking the spare height) and the time row.
    ts1Layout->addWidget(Ldatumker);
    ts1Layout->addWidget(PCism, 1);
    ts1Layout->addWidget(Pido);
    PCdatumido->addWidget(ts1);

    // TS2: kind 4.
    auto* ts2 = Named(new QWidget, QStringLiteral("TS2"));
    auto* ts2Layout = new QVBoxLayout(ts2);
    ts2Layout->setContentsMargins(0, 0, 0, 0);
    // Tab 0 shows two calendars side by side for the start and the deadline. Tab 1 shows the
    // recurring variants.
    PCism2 = Named(new QTabWidget(ts2), QStringLiteral("PCism2"));
    auto* once2 = Named(new QWidget, QStringLiteral("TabSheet3"));
    auto* onceGrid = new QGridLayout(once2);
    DTPtol = Named(new QCalendarWidget(once2), QStringLiteral("DTPtol"));
    DTPig = Named(new QCalendarWidget(once2), QStringLiteral("DTPig"));
    // Both calendars get the same setup. Unlike DTP they use single-letter day names, which keeps
    // two calendars narrow enough to share one row.
    for (QCalendarWidget* c : {DTPtol, DTPig}) {
        c->setFirstDayOfWeek(Qt::Monday);
        c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        c->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
        new HolidayCalendarMarks(c, [this] { return HolidaysInForce(m_dm); });
    }
    // Row 0 holds the captions and row 1 the calendars. Column 0 is the start date (DTPtol) and
    // column 1 the deadline (DTPig).
    onceGrid->addWidget(Named(new QLabel(once2), QStringLiteral("LDTPtol")), 0, 0);
    onceGrid->addWidget(Named(new QLabel(once2), QStringLiteral("LDTPig")), 0, 1);
    onceGrid->addWidget(DTPtol, 1, 0);
    onceGrid->addWidget(DTPig, 1, 1);
    auto* recurring2 = Named(new QWidget, QStringLiteral("TabSheet4"));
    auto* r2 = new QHBoxLayout(recurring2);
    auto* choices2 = new QVBoxLayout;
    // Ids 0 to 3 follow ism2Names and the kIsm2 arrays.
    ism2Buttons = new QButtonGroup(this);
    const char* const ism2Names[] = {"RBism2_hetente", "RBism2_2hetente", "RBism2_havonta",
                                     "RBism2_evente"};
    for (int i = 0; i < 4; ++i) {
        RBism2[i] = Named(new QRadioButton(recurring2), QLatin1StringView(ism2Names[i]));
        ism2Buttons->addButton(RBism2[i], i);
        choices2->addWidget(RBism2[i]);
    }
    choices2->addStretch(1);
    r2->addLayout(choices2);
    // A from/until heading row, then the weekly, monthly and yearly panels. Unlike on TS1, all
    // three are placed by the layout.
    auto* details2 = new QVBoxLayout;
    auto* headings = new QHBoxLayout;
    headings->addWidget(Named(new QLabel(recurring2), QStringLiteral("LTS4tol")));
    headings->addWidget(Named(new QLabel(recurring2), QStringLiteral("LTS4ig")));
    details2->addLayout(headings);
    // Weekly panel: a start weekday combo and a deadline weekday combo. Neither gets items here.
    Pism2_hetente = panel(QStringLiteral("Pism2_hetente"), recurring2);
    auto* weekly2 = new QHBoxLayout(Pism2_hetente);
    CBism2_hetnap_tol = Named(new QComboBox(Pism2_hetente), QStringLiteral("CBism2_hetnap_tol"));
    CBism2_hetnap_ig = Named(new QComboBox(Pism2_hetente), QStringLiteral("CBism2_hetnap_ig"));
    weekly2->addWidget(CBism2_hetnap_tol);
    weekly2->addWidget(CBism2_hetnap_ig);
    // Monthly panel as label, start day, label, end day, label, so the five widgets read as one
    // sentence once retranslate fills in the labels.
    Pism2_havonta = panel(QStringLiteral("Pism2_havonta"), recurring2);
    auto* monthly2 = new QHBoxLayout(Pism2_havonta);
    Eism2_nap_tol = numberEdit(QStringLiteral("Eism2_nap_tol"), 2, Pism2_havonta);
    Eism2_nap_ig = numberEdit(QStringLiteral("Eism2_nap_ig"), 2, Pism2_havonta);
    monthly2->addWidget(Named(new QLabel(Pism2_havonta), QStringLiteral("Lism2_havonta1")));
    monthly2->addWidget(Eism2_nap_tol);
    monthly2->addWidget(Named(new QLabel(Pism2_havonta), QStringLiteral("Lism2_havonta2")));
    monthly2->addWidget(Eism2_nap_ig);
    monthly2->addWidget(Named(new QLabel(Pism2_havonta), QStringLiteral("Lism2_havonta3")));
    monthly2->addStretch(1);
    Pism2_evente = panel(QStringLiteral("Pism2_evente"), recurring2);
    // Yearly panel as a grid: row 0 is the start (month, day, suffix) and row 1 the deadline in
    // the same columns.
    auto* yearly2 = new QGridLayout(Pism2_evente);
    CBism2_ho_tol = Named(new QComboBox(Pism2_evente), QStringLiteral("CBism2_ho_tol"));
    Eism2_evnap_tol = numberEdit(QStringLiteral("Eism2_evnap_tol"), 2, Pism2_evente);
    CBism2_ho_ig = Named(new QComboBox(Pism2_evente), QStringLiteral("CBism2_ho_ig"));
    Eism2_evnap_ig = numberEdit(QStringLiteral("Eism2_evnap_ig"), 2, Pism2_evente);
    yearly2->addWidget(CBism2_ho_tol, 0, 0);
    yearly2->addWidget(Eism2_evnap_tol, 0, 1);
    yearly2->addWidget(Named(new QLabel(Pism2_evente), QStringLiteral("Lism2_evente1")), 0, 2);
    yearly2->addWidget(CBism2_ho_ig, 1, 0);
    yearly2->addWidget(Eism2_evnap_ig, 1, 1);
    yearly2->addWidget(Named(new QLabel(Pism2_evente), QStringLiteral("Lism2_evente2")), 1, 2);
    details2->addWidget(Pism2_hetente);
    details2->addWidget(Pism2_havonta);
    details2->addWidget(Pism2_evente);
    details2->addStretch(1);
    r2->addLayout(details2, 1);
    PCism2->addTab(once2, QString());
    PCism2->addTab(recurring2, QString());
    ts2Layout->addWidget(PCism2);
    PCdatumido->addWidget(ts2);
    return page;
}

// Builds the alert page: five exclusive alert options on the left and their detail fields on the
// right.
QWidget* TFtodo_varazslo::buildPage4()
{
    auto* page = Named(new QWidget, QStringLiteral("w4"));
    auto* layout = new QHBoxLayout(page);
    auto* choices = new QVBoxLayout;
    auto* first = Named(new QLabel(page), QStringLiteral("Llegelso"));
    QFont bold = first->font();
    bold.setBold(true);
    first->setFont(bold);
    choices->addWidget(first);
    // Button id i equals the index into kAlertNames, so checkedId() maps directly onto the arrays
    // in the anonymous namespace.
    alertButtons = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        RBalert[i] = Named(new QRadioButton(page), QLatin1StringView(kAlertNames[i]));
        alertButtons->addButton(RBalert[i], i);
        choices->addWidget(RBalert[i]);
    }
    choices->addStretch(1);
    layout->addLayout(choices);

    auto* details = new QVBoxLayout;
    // Lead-time panel: a number of up to three digits followed by a unit combo with five
    // placeholder items that retranslate fills from kLeadUnits.
    Palert_elotte = panel(QStringLiteral("Palert_elotte"), page);
    auto* lead = new QHBoxLayout(Palert_elotte);
    Ealert_elotte = numberEdit(QStringLiteral("Ealert_elotte"), 3, Palert_elotte);
    CBalert_elotte = Named(new QComboBox(Palert_elotte), QStringLiteral("CBalert_elotte"));
    for (int i = 0; i < 5; ++i)
        CBalert_elotte->addItem(QString());
    lead->addWidget(Ealert_elotte);
    lead->addWidget(CBalert_elotte);
    lead->addStretch(1);
    // The hour/minute panel is never added to a layout. The PanelBesideOption created below
    // positions it with offset 8.
    Palert_oraperc = panel(QStringLiteral("Palert_oraperc"), page);
    auto* at = new QHBoxLayout(Palert_oraperc);
    Ealert_ora = numberEdit(QStringLiteral("Ealert_ora"), 2, Palert_oraperc);
    Ealert_perc = numberEdit(QStringLiteral("Ealert_perc"), 2, Palert_oraperc);
    at->addWidget(Ealert_ora);
    at->addWidget(Named(new QLabel(Palert_oraperc), QStringLiteral("Lalert_ora")));
    at->addWidget(Ealert_perc);
    at->addWidget(Named(new QLabel(Palert_oraperc), QStringLiteral("Lalert_perc")));
    at->addStretch(1);
    // The days-before panel is likewise kept out of the layout. It is handed to the
    // PanelBesideOption through stackUnder.
    Palert_nappalelotte = panel(QStringLiteral("Palert_nappalelotte"), page);
    auto* before = new QHBoxLayout(Palert_nappalelotte);
    Ealert_nappalelotte = numberEdit(QStringLiteral("Ealert_nappalelotte"), 3, Palert_nappalelotte);
    before->addWidget(Ealert_nappalelotte);
    before->addWidget(
        Named(new QLabel(Palert_nappalelotte), QStringLiteral("Lalert_nappalelotte")));
    before->addStretch(1);
    // The next-alert row: a check box, a date editor with a calendar popup and a time editor. All
    // three get the same tool tip in retranslate.
    Palert_next = panel(QStringLiteral("Palert_next"), page);
    auto* next = new QHBoxLayout(Palert_next);
    CHBalert_next = Named(new QCheckBox(Palert_next), QStringLiteral("CHBalert_next"));
    DTPalert_next_datum = Named(new QDateEdit(Palert_next), QStringLiteral("DTPalert_next_datum"));
    DTPalert_next_datum->setCalendarPopup(true);
    DTPalert_next_ido = Named(new QTimeEdit(Palert_next), QStringLiteral("DTPalert_next_ido"));
    next->addWidget(CHBalert_next);
    next->addWidget(DTPalert_next_datum);
    next->addWidget(DTPalert_next_ido);
    next->addStretch(1);
    // Spacing of 24 px before the lead-time panel. The stretch after it pushes the next-alert row
    // to the bottom of the column.
    details->addSpacing(24);
    details->addWidget(Palert_elotte);
    details->addStretch(1);
    // The hour and minute sit on the row of the chosen "on the day" option.
    auto* atChosenOption = new PanelBesideOption(Palert_oraperc, alertButtons, choices, 8);
    atChosenOption->stackUnder(Palert_nappalelotte);
    details->addWidget(Palert_next);
    layout->addLayout(details, 1);
    return page;
}

// Builds the summary page: ten form rows, each a right-aligned caption and a bold, wrapping value
// label kept in Lsum.
QWidget* TFtodo_varazslo::buildPage5()
{
    auto* page = Named(new QWidget, QStringLiteral("w5"));
    auto* form = new QFormLayout(page);
    form->setLabelAlignment(Qt::AlignRight);
    for (int i = 0; i < 10; ++i) {
        Lsum[i] = Named(new QLabel(page), QLatin1StringView(kSummaryNames[i]));
        QFont bold = Lsum[i]->font();
        bold.setBold(true);
        Lsum[i]->setFont(bold);
        Lsum[i]->setWordWrap(true);
        auto* caption =
            Named(new QLabel(page), QStringLiteral("LC") + QLatin1StringView(kSummaryNames[i]));
        form->addRow(caption, Lsum[i]);
    }
    return page;
}

// Overwrites every caption and tip from the current Languages instance, so calling it again
// replaces all texts. Needs buildPages to have run.
void TFtodo_varazslo::retranslate()
{
    ApplyLanguageLocale(this); // calendars and pickers follow the language
    // The browse dialog title and filter are stored in members rather than applied to a widget
    // here.
    m_browseTitle = t(QStringLiteral("OpenDialog1.Title"), "Tallózás");
    m_browseFilter = t(QStringLiteral("OpenDialog1.Filter"), "Minden fájl (*)");
    // Fallback names of the five pages, written into the five route list items under keys
    // W.Pages[0] to W.Pages[4].
    const char* const pages[] = {"Leírás", "Típus", "Dátum, idő", "Figyelmeztetés", "Befejezés"};
    for (int i = 0; i < 5; ++i)
        routeMap->item(i)->setText(t(QStringLiteral("W.Pages[%1].Caption").arg(i), pages[i]));
    SBback->setText(t(QStringLiteral("SBback.Caption"), "< &Vissza"));
    SBnext->setText(t(QStringLiteral("SBnext.Caption"), "&Tovább >"));
    SBfinish->setText(t(QStringLiteral("SBfinish.Caption"), "&Befejezés"));
    // Texts use \n line breaks, so the tool tips show as several lines.
    Erun->setToolTip(
        t(QStringLiteral("Erun.Hint"),
          "a program, vagy fájl teljes elérési útvonala és neve,\nvagy webcím is írható ide"));
    CBkategoria->setToolTip(
        t(QStringLiteral("CBkategoria.Hint"), "teendő kategóriába sorolása\nnem kötelező"));
    LEugyintezo->setText(t(QStringLiteral("LEugyintezo.Caption"), "Ügyintéző neve:"));
    Eugyintezo->setToolTip(
        t(QStringLiteral("Eugyintezo.Hint"), "teendő ügyintézőjének neve\nnem kötelező megadni"));
    LEduration->setText(t(QStringLiteral("LEduration.Caption"), "Időtartam:"));
    Eduration->setToolTip(
        t(QStringLiteral("Eduration.Hint"),
          "esemény hossza, teendő elvégzéséhez\nszükséges munkaidő\nnem kötelezo megadni"));
    const char* const units[] = {"perc", "óra", "nap"};
    for (int i = 0; i < 3; ++i)
        CBduration_tip->setItemText(i,
                                    t(QStringLiteral("CBduration_tip.Items[%1]").arg(i), units[i]));
    CBduration_tip->setToolTip(t(QStringLiteral("CBduration_tip.Hint"),
                                 "időtartam mezőbe írt szám\nmit jelent: perc / óra / nap"));
    CHBfontos->setText(t(QStringLiteral("CHBfontos.Caption"), "Nagyon fontos elintézni"));
    CHBfontos->setToolTip(
        t(QStringLiteral("CHBfontos.Hint"),
          "a nagyon fontos teendők előtt\negy piros felkiáltójel lesz a táblázatban"));
    // The sound control's hint is assigned to its CHBHint field instead of being set as a tool
    // tip.
    RecPlay1->CHBHint =
        t(QStringLiteral("RecPlay1.Hint"), "egyedi hang hozzárendelése, amely a figyelmeztető "
                                           "üzenet\nmegjelenésekor lejátszásra kerül");
    RecPlay1->setPlacebo(QStringLiteral("x"));
    // Keys are built from k in the same "RBtip%1" and "Ltip%1" pattern used for the object names,
    // so both patterns must change together.
    for (int k = 0; k < 6; ++k) {
        RBtip[k]->setText(t(QStringLiteral("RBtip%1.Caption").arg(k), kKindCaptions[k]));
        RBtip[k]->setToolTip(t(QStringLiteral("RBtip%1.Hint").arg(k), kKindHints[k]));
        LtipInfo[k]->setText(t(QStringLiteral("Ltip%1.Caption").arg(k), kKindInfos[k]));
    }
    PCism->setTabText(0, t(QStringLiteral("TabSheet1.Caption"), "Egyszeri teendő"));
    PCism->setTabText(1, t(QStringLiteral("TabSheet2.Caption"), "Rendszeresen ismétlődő teendő"));
    PCism2->setTabText(0, t(QStringLiteral("TabSheet3.Caption"), "Egyszeri teendő"));
    PCism2->setTabText(1, t(QStringLiteral("TabSheet4.Caption"), "Rendszeresen ismétlődő teendő"));
    // Keys are derived from objectName(), so renaming a button in buildPage3 also changes its
    // translation key.
    for (int i = 0; i < 6; ++i) {
        RBism[i]->setText(t(RBism[i]->objectName() + QStringLiteral(".Caption"), kIsmCaptions[i]));
        RBism[i]->setToolTip(t(RBism[i]->objectName() + QStringLiteral(".Hint"), kIsmHints[i]));
    }
    for (int d = 0; d < 7; ++d) {
        CHBism[d]->setToolTip(t(CHBism[d]->objectName() + QStringLiteral(".Hint"), kDayHints[d]));
        // Rebuilds the label name exactly as buildPage3 does. findChild returns nullptr for an
        // unknown name, so the label must exist before this runs.
        const QString label = QStringLiteral("LCHBism_%1").arg(d + 1);
        findChild<QLabel*>(label)->setText(t(label + QStringLiteral(".Caption"), kDayLabels[d]));
    }
    // The labels looked up from here on are the unkept ones created inline in the builders, so
    // each name here must match its Named call.
    findChild<QLabel*>(QStringLiteral("Lism_havonta1"))
        ->setText(t(QStringLiteral("Lism_havonta1.Caption"), "minden hónap"));
    findChild<QLabel*>(QStringLiteral("Lism_havonta2"))
        ->setText(t(QStringLiteral("Lism_havonta2.Caption"), ". napján"));
    Eism_havonta_nap->setToolTip(
        t(QStringLiteral("Eism_havonta_nap.Hint"),
          "a hónap melyik napján kell intézni\n1-től 31-ig\n(ha 31 van beírva és az adott "
          "hónapnak nincs annyi napja,\nakkor a hónap utolsó napján kell elintézni)"));
    findChild<QLabel*>(QStringLiteral("Lism_evente1"))
        ->setText(t(QStringLiteral("Lism_evente1.Caption"), "minden év "));
    findChild<QLabel*>(QStringLiteral("Lism_evente2"))
        ->setText(t(QStringLiteral("Lism_evente2.Caption"), ". napján"));
    CBism_evente_ho->setToolTip(
        t(QStringLiteral("CBism_evente_ho.Hint"), "melyik hónapban kell elintézni"));
    Eism_evente_nap->setToolTip(t(QStringLiteral("Eism_evente_nap.Hint"),
                                  "a kiválasztott hónap melyik napján kell elintézni"));
    findChild<QLabel*>(QStringLiteral("Lora"))->setText(t(QStringLiteral("Lora.Caption"), "óra"));
    findChild<QLabel*>(QStringLiteral("Lperc"))
        ->setText(t(QStringLiteral("Lperc.Caption"), "perc"));
    Eora->setToolTip(t(QStringLiteral("Eora.Hint"), "teendő időpontjának órája\n0-tól 23-ig"));
    Eperc->setToolTip(t(QStringLiteral("Eperc.Hint"), "teendő időpontjának perce\n0-tól 59-ig"));
    findChild<QLabel*>(QStringLiteral("LDTPtol"))
        ->setText(t(QStringLiteral("LDTPtol.Caption"), "A teendő leghamarabb elintézhető:"));
    findChild<QLabel*>(QStringLiteral("LDTPig"))
        ->setText(t(QStringLiteral("LDTPig.Caption"), "A teendő elintézésének határideje:"));
    findChild<QLabel*>(QStringLiteral("LTS4tol"))
        ->setText(t(QStringLiteral("LTS4tol.Caption"), "Leghamarabb elintézhető:"));
    findChild<QLabel*>(QStringLiteral("LTS4ig"))
        ->setText(t(QStringLiteral("LTS4ig.Caption"), "Határidő:"));
    for (int i = 0; i < 4; ++i) {
        RBism2[i]->setText(
            t(RBism2[i]->objectName() + QStringLiteral(".Caption"), kIsm2Captions[i]));
        RBism2[i]->setToolTip(t(RBism2[i]->objectName() + QStringLiteral(".Hint"), kIsm2Hints[i]));
    }
    // One translated start hint serves both the weekly start combo and the monthly start day, and
    // one deadline hint serves their counterparts.
    const QString fromHint =
        t(QStringLiteral("CBism2_hetnap_tol.Hint"), "elintézhető ettől a naptól kezdve");
    const QString untilHint =
        t(QStringLiteral("CBism2_hetnap_ig.Hint"), "el kell intézni legkésobb eddig a napig");
    CBism2_hetnap_tol->setToolTip(fromHint);
    Eism2_nap_tol->setToolTip(fromHint);
    CBism2_hetnap_ig->setToolTip(untilHint);
    Eism2_nap_ig->setToolTip(untilHint);
    findChild<QLabel*>(QStringLiteral("Lism2_havonta1"))
        ->setText(t(QStringLiteral("Lism2_havonta1.Caption"), "Minden hónap"));
    findChild<QLabel*>(QStringLiteral("Lism2_havonta2"))
        ->setText(t(QStringLiteral("Lism2_havonta2.Caption"), ". napjától"));
    findChild<QLabel*>(QStringLiteral("Lism2_havonta3"))
        ->setText(t(QStringLiteral("Lism2_havonta3.Caption"), ". napjáig"));
    findChild<QLabel*>(QStringLiteral("Lism2_evente1"))
        ->setText(t(QStringLiteral("Lism2_evente1.Caption"), ". napjától"));
    findChild<QLabel*>(QStringLiteral("Lism2_evente2"))
        ->setText(t(QStringLiteral("Lism2_evente2.Caption"), ". napjáig"));
    // The yearly start month and day share one hint, as do the deadline month and day.
    const QString yearFrom =
        t(QStringLiteral("CBism2_ho_tol.Hint"), "elintézhető ettől a dátumtól kezdve");
    const QString yearUntil =
        t(QStringLiteral("CBism2_ho_ig.Hint"), "el kell intézni legkésobb eddig");
    CBism2_ho_tol->setToolTip(yearFrom);
    Eism2_evnap_tol->setToolTip(yearFrom);
    CBism2_ho_ig->setToolTip(yearUntil);
    Eism2_evnap_ig->setToolTip(yearUntil);
    findChild<QLabel*>(QStringLiteral("Llegelso"))
        ->setText(t(QStringLiteral("Llegelso.Caption"), "Legelső figyelmeztetés:"));
    // Sets the five alert buttons and the five lead-unit items in one loop. This works only
    // because both lists have exactly five entries.
    for (int i = 0; i < 5; ++i) {
        RBalert[i]->setText(
            t(RBalert[i]->objectName() + QStringLiteral(".Caption"), kAlertCaptions[i]));
        RBalert[i]->setToolTip(
            t(RBalert[i]->objectName() + QStringLiteral(".Hint"), kAlertHints[i]));
        CBalert_elotte->setItemText(
            i, t(QStringLiteral("CBalert_elotte.Items[%1]").arg(i), kLeadUnits[i]));
    }
    Ealert_elotte->setToolTip(t(QStringLiteral("Ealert_elotte.Hint"), "mennyivel előtte"));
    CBalert_elotte->setToolTip(
        t(QStringLiteral("CBalert_elotte.Hint"), "a beírt szám óra, perc,\nnap, hét, vagy hónap"));
    findChild<QLabel*>(QStringLiteral("Lalert_ora"))
        ->setText(t(QStringLiteral("Lalert_ora.Caption"), "óra"));
    findChild<QLabel*>(QStringLiteral("Lalert_perc"))
        ->setText(t(QStringLiteral("Lalert_perc.Caption"), "perc"));
    Ealert_ora->setToolTip(
        t(QStringLiteral("Ealert_ora.Hint"), "figyelmeztetés ideje (óra)\n0-tól 23-ig"));
    Ealert_perc->setToolTip(
        t(QStringLiteral("Ealert_perc.Hint"), "figyelmeztetés ideje (perc)\n0-tól 59-ig"));
    Ealert_nappalelotte->setToolTip(
        t(QStringLiteral("Ealert_nappalelotte.Hint"),
          "a teendő napja előtt\nhány nappal korábban\nfigyelmeztessen"));
    findChild<QLabel*>(QStringLiteral("Lalert_nappalelotte"))
        ->setText(t(QStringLiteral("Lalert_nappalelotte.Caption"), "nappal a teendő előtt"));
    CHBalert_next->setText(t(QStringLiteral("CHBalert_next.Caption"), "következo figyelmeztetés:"));
    // A single tip shared by the three next-alert widgets.
    const QString nextHint =
        t(QStringLiteral("CHBalert_next.Hint"),
          "már jelent meg figyelmeztetés ehhez a teendőhöz,\nezért itt kell beállítani a "
          "következo figyelmeztetést,\nnem pedig felül");
    // The braced list needs one element type, so each pointer is cast to QWidget*.
    for (QWidget* w :
         {static_cast<QWidget*>(CHBalert_next), static_cast<QWidget*>(DTPalert_next_datum),
          static_cast<QWidget*>(DTPalert_next_ido)})
        w->setToolTip(nextHint);
    // Finds each summary caption through the "LC" prefix given in buildPage5 and uses its object
    // name as the key prefix.
    for (int i = 0; i < 10; ++i) {
        auto* caption =
            findChild<QLabel*>(QStringLiteral("LC") + QLatin1StringView(kSummaryNames[i]));
        caption->setText(
            t(caption->objectName() + QStringLiteral(".Caption"), kSummaryCaptions[i]));
    }
    // Stack index 4 is the summary page w5, so this tip covers that whole page.
    W->widget(4)->setToolTip(t(QStringLiteral("w5.Hint"), "a megadott adatok áttekintése"));
}
