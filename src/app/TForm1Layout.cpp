// The main window's widgets, tray menu, keys and texts.
#include "app/TForm1.h"

#include "common/Languages.h"
#include "common/TextConstants.h"
#include "common/ui/Help.h"
#include "common/ui/Launcher.h"
#include "common/ui/Pictures.h"
#include "common/ui/WindowUtil.h"
#include "common/ui/TGomb.h"
#include "storage/TDM.h"
#include "dialogs/TFsetup.h"
#include "views/CalendarView.h"
#include "views/FilterPanel.h"
#include "views/ListView.h"
#include "views/ViewPopupMenu.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Looks up this window's text for the key in the current language, passing the Hungarian text
// along as its default; the literal is read as UTF-8, so accented letters must be stored that way
// in the source.
QString textOf(const QString& key, const char* hungarian)
{
    return Languages::instance().windowText(QStringLiteral("TForm1"), key,
                                            QString::fromUtf8(hungarian));
}

// Every toolbar button gets its picture and is kept at least at TGomb's default width and height.
TGomb* toolbarButton(const char* name, const char* picture, QWidget* parent)
{
    auto* button =
        new TGomb(QLatin1StringView(name), Pictures::button(QLatin1StringView(picture)), parent);
    button->keepAtLeast({TGomb::kDefaultWidth, TGomb::kDefaultHeight});
    return button;
}

} // namespace

// The filter panel is built before the list, the grid and PMnapi because each of them takes a
// reference to it. All of them must exist before retranslate runs, since retranslate uses every
// one of these pointers.
void TForm1::buildLayout()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setSpacing(2);

    auto* topBar = new QWidget(central);
    topBar->setObjectName(QStringLiteral("Pfelso"));
    // A fixed 66-pixel bar leaves the rest of the window's height to the splitter, which gets
    // stretch 1 below.
    topBar->setFixedHeight(66);
    buildTopBar(topBar);
    layout->addWidget(topBar);

    JvSplitter1 = new QSplitter(Qt::Horizontal, central);
    JvSplitter1->setObjectName(QStringLiteral("JvSplitter1"));
    // With collapsing off, the filter panel can shrink only to its 8-pixel minimum set below,
    // which matches the collapsed width that filterPanelWidthFor gives.
    JvSplitter1->setChildrenCollapsible(false);
    PCnezet = new QTabWidget(JvSplitter1);
    PCnezet->setObjectName(QStringLiteral("PCnezet"));
    PCnezet->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 110px; min-height: 20px; }"));
    filterPanel = new FilterPanel(m_dm.DB, JvSplitter1);
    listView = new ListView(m_dm.DB, *filterPanel, PCnezet);
    TSnapi = new QWidget(PCnezet);
    TSnapi->setObjectName(QStringLiteral("TSnapi"));
    TSheti = new QWidget(PCnezet);
    TSheti->setObjectName(QStringLiteral("TSheti"));
    // Each calendar page gets a layout with no margins, so that the grid fills whichever page the
    // view switch moves it to. TSnapi's layout must exist before the grid is added to it.
    for (QWidget* page : {TSnapi, TSheti})
        (new QVBoxLayout(page))->setContentsMargins(0, 0, 0, 0);
    // One grid for both calendar pages; the view switch moves it.
    calendarView = new CalendarView(m_dm, *filterPanel, TSnapi);
    TSnapi->layout()->addWidget(calendarView);
    PMnapi = new ViewPopupMenu(*filterPanel, this);
    Fsetup = new TFsetup(m_dm, this);
    // The tab order is list 0, daily 1, weekly 2; retranslate's setTabText calls address the tabs
    // by these indexes.
    PCnezet->addTab(listView, QString());
    PCnezet->addTab(TSnapi, QString());
    PCnezet->addTab(TSheti, QString());
    filterPanel->setMinimumWidth(8);
    // Adding both widgets in this order fixes the splitter's indexes: views at 0 and the filter
    // panel at 1. The stretch factors and sizes below depend on them.
    JvSplitter1->addWidget(PCnezet);
    JvSplitter1->addWidget(filterPanel);
    // When the window is resized, only the views grow or shrink; the filter panel keeps its width.
    JvSplitter1->setStretchFactor(0, 1);
    JvSplitter1->setStretchFactor(1, 0);
    // Starting widths: 800 pixels for the views and 203 for the open filter panel.
    JvSplitter1->setSizes({800, 203});
    layout->addWidget(JvSplitter1, 1);
    setCentralWidget(central);
    resize(1000, 700);
}

void TForm1::buildTopBar(QWidget* bar)
{
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(6);

    SBuj = toolbarButton("SBuj", "uj", bar);
    SBujArrow = new QToolButton(bar);
    SBujArrow->setObjectName(QStringLiteral("SBujArrow"));
    SBujArrow->setArrowType(Qt::DownArrow);
    SBujArrow->setFixedSize(18, TGomb::kDefaultHeight);
    SBujArrow->setPopupMode(QToolButton::InstantPopup);
    SBmodosit = toolbarButton("SBmodosit", "modosit", bar);
    SBtorol = toolbarButton("SBtorol", "torol", bar);
    SBprint = toolbarButton("SBprint", "nyomtat", bar);
    SBsetup = toolbarButton("SBsetup", "beallit", bar);
    PMuj = new QMenu(this);
    PMuj->setObjectName(QStringLiteral("PMuj"));
    // The table gives PMuj's item order; the entry without a name becomes the separator N2, placed
    // after the first item.
    const std::pair<const char*, WizardPreset> presets[] = {
        {"jteend3", WizardPreset::Todo},
        {"", WizardPreset::Todo},
        {"jnvnap1", WizardPreset::NameDay},
        {"jesemny1", WizardPreset::Event},
        {"jhatridsmunka1", WizardPreset::Deadline},
        {"jfeljegyzs1", WizardPreset::Note},
        {"jProgramfuttats1", WizardPreset::ProgramRun}};
    for (const auto& [name, preset] : presets) {
        if (!*name) {
            PMuj->addSeparator()->setObjectName(QStringLiteral("N2"));
            continue;
        }
        // Items start with no text; retranslate finds them by these object names and sets their
        // captions.
        QAction* item = PMuj->addAction(QString());
        item->setObjectName(QLatin1StringView(name));
        // The preset is copied into the lambda, so each item opens the wizard with its own preset.
        connect(item, &QAction::triggered, this, [this, preset = preset] { openNew(preset); });
    }
    // The arrow pops PMuj up as soon as it is pressed, while a click on SBuj itself runs the
    // general wizard through SBujClick.
    SBujArrow->setMenu(PMuj);
    connect(SBuj, &QPushButton::clicked, this, &TForm1::SBujClick);
    connect(SBmodosit, &QPushButton::clicked, this, &TForm1::SBmodositClick);
    PMtorles = new QMenu(this);
    PMtorles->setObjectName(QStringLiteral("PMtorles"));
    mindegyiktrlse1 = PMtorles->addAction(QString());
    mindegyiktrlse1->setObjectName(QStringLiteral("mindegyiktrlse1"));
    // A right click on Delete offers "minden teendő törlése". Its visibility is set again on every
    // request, so the menu never opens off the list page.
    SBtorol->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SBtorol, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Offered only on the list page.
        mindegyiktrlse1->setVisible(listPageActive());
        if (mindegyiktrlse1->isVisible())
            PMtorles->popup(SBtorol->mapToGlobal(at));
    });
    connect(SBtorol, &QPushButton::clicked, this, &TForm1::SBtorolClick);
    connect(mindegyiktrlse1, &QAction::triggered, this, &TForm1::mindegyiktrlse1Click);
    connect(SBsetup, &QPushButton::clicked, this, &TForm1::SBsetupClick);
    connect(SBprint, &QPushButton::clicked, this, &TForm1::SBprintClick);
    // Zero spacing keeps the arrow flush against SBuj, so the two look like one split button.
    auto* newPair = new QHBoxLayout;
    newPair->setSpacing(0);
    newPair->addWidget(SBuj);
    newPair->addWidget(SBujArrow);
    row->addLayout(newPair);
    for (TGomb* b : {SBmodosit, SBtorol, SBprint, SBsetup})
        row->addWidget(b);
    // The stretch pushes the help button and the clock to the right end of the bar.
    row->addStretch(1);

    JvCaptionButton1 = new QToolButton(bar);
    JvCaptionButton1->setObjectName(QStringLiteral("JvCaptionButton1"));
    JvCaptionButton1->setIcon(Pictures::button(QStringLiteral("sugo")));
    JvCaptionButton1->setIconSize(QSize(24, 24));
    JvCaptionButton1->setAutoRaise(true);
    connect(JvCaptionButton1, &QToolButton::clicked, this, [] { ShowHelp(); });
    row->addWidget(JvCaptionButton1);

    Lnow = new QLabel(bar);
    Lnow->setObjectName(QStringLiteral("Lnow"));
    // A fixed width keeps the bar from shifting as the clock text changes length.
    Lnow->setFixedWidth(200);
    Lnow->setAlignment(Qt::AlignCenter);
    QFont clockFont(QStringLiteral("Arial"));
    clockFont.setPixelSize(15);
    clockFont.setBold(true);
    clockFont.setItalic(true);
    Lnow->setFont(clockFont);
    Lnow->setCursor(Qt::PointingHandCursor);
    Lnow->installEventFilter(this); // a click opens the date and time settings
    row->addWidget(Lnow);
}

// The actions start without text; retranslate fills them in, so it must run after this. The
// separator N1 sets Kilps1 apart from the other items.
void TForm1::buildTray()
{
    PMtray = new QMenu(this);
    PMtray->setObjectName(QStringLiteral("PMtray"));
    PMtray->setToolTipsVisible(true);
    auto item = [this](const char* name) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1StringView(name));
        PMtray->addAction(action);
        return action;
    };
    Megjelents1 = item("Megjelents1");
    jteend1 = item("jteend1");
    aktulisdtumsidbell1 = item("aktulisdtumsidbell1");
    trayExportCalendarFile = item("trayExportCalendarFile");
    trayImportCalendarFile = item("trayImportCalendarFile");
    Sg1 = item("Sg1");
    PMtray->addSeparator()->setObjectName(QStringLiteral("N1"));
    Kilps1 = item("Kilps1");
    connect(jteend1, &QAction::triggered, this, [this] {
        // The tray's New obeys the same enabled state as the toolbar's SBuj.
        if (SBuj->isEnabled())
            SBujClick();
    });
    connect(Megjelents1, &QAction::triggered, this, &TForm1::restoreFromTray);
    connect(aktulisdtumsidbell1, &QAction::triggered, this, [] { OpenDateTimeSettings(); });
    connect(Sg1, &QAction::triggered, this, [] { ShowHelp(); });
    connect(trayExportCalendarFile, &QAction::triggered, this, [this] { exportCalendarFile(false); });
    connect(trayImportCalendarFile, &QAction::triggered, this, &TForm1::importCalendarFile);
    // Kilépés goes through close(), so closeEvent's closing rules apply to it as well.
    connect(Kilps1, &QAction::triggered, this, &QWidget::close);

    JvTrayIcon1 = new QSystemTrayIcon(Pictures::programIcon(), this);
    JvTrayIcon1->setObjectName(QStringLiteral("JvTrayIcon1"));
    JvTrayIcon1->setContextMenu(PMtray);
    connect(JvTrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Clicks on the tray icon are ignored while a link's import box is open.
                if (m_importing)
                    return; // the import's box comes first
                // Only a single click or a double click restores the window. Other activation
                // reasons, such as the context request served by the tray's own menu or a middle
                // click, do nothing here.
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    restoreFromTray();
            });
}

void TForm1::buildShortcuts()
{
    // Every shortcut works only while this window is active, and it takes its key before the
    // focused widget sees it.
    auto shortcut = [this](const QKeySequence& keys, auto handler) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, handler);
        return s;
    };
    // F4 and Alt+F4 get handlers that do nothing, so when the window catches these keys they have
    // no effect.
    shortcut(QKeySequence(Qt::Key_F4), [] {});
    shortcut(QKeySequence(Qt::ALT | Qt::Key_F4), [] {});
    // Escape goes through close(), which applies the same closing rules as Kilépés.
    shortcut(QKeySequence(Qt::Key_Escape), [this] { close(); });
    shortcut(QKeySequence(Qt::Key_F1), [this] {
        // HandleHelpKey sets the handled flag, but nothing reads it afterwards.
        bool handled = false;
        HandleHelpKey(Qt::Key_F1, handled, JvCaptionButton1);
    });
    shortcut(QKeySequence(Qt::Key_Insert), [this] {
        // Insert acts only when SBuj is enabled and visible; click() emits clicked, which leads on
        // to SBujClick.
        if (SBuj->isEnabled() && SBuj->isVisible())
            SBuj->click();
    });
    // The arrows are window shortcuts, so while they are enabled they move the list's current row
    // no matter which widget has focus.
    QShortcut* up = shortcut(QKeySequence(Qt::Key_Up), [this] { listView->moveCurrentRow(-1); });
    QShortcut* down = shortcut(QKeySequence(Qt::Key_Down), [this] { listView->moveCurrentRow(1); });
    // The arrows move the list only on the list page; elsewhere the grids have them.
    connect(PCnezet, &QTabWidget::currentChanged, this, [this, up, down] {
        // The enabled state changes only when the page changes, so the grids' own arrow handling
        // gets the keys on the calendar pages.
        up->setEnabled(listPageActive());
        down->setEnabled(listPageActive());
    });
}

void TForm1::retranslate()
{
    // The locale is applied first, so the title and the child views below format their dates in
    // the new language.
    ApplyLanguageLocale(this); // calendars and pickers follow the language
    SetMainTitle();
    SBuj->setText(textOf("SBuj.Caption", "Új t&eendő"));
    SBmodosit->setText(textOf("SBmodosit.Caption", "&Módosítás"));
    SBtorol->setText(textOf("SBtorol.Caption", "&Törlés"));
    SBprint->setText(textOf("SBprint.Caption", "&Nyomtatás"));
    SBsetup->setText(textOf("SBsetup.Caption", "&Beállítások"));
    SBtorol->setToolTip(textOf("SBtorol.Hint", "a táblázatban kijelölt teendő kitörlése"));
    mindegyiktrlse1->setText(textOf("mindegyiktrlse1.Caption", "minden teendő törlése"));
    SBuj->setToolTip(textOf("SBuj.Hint", "új teendő, esemény beírása"));
    SBmodosit->setToolTip(textOf("SBmodosit.Hint", "a kiválasztott teendő adatinak módosítása"));
    SBprint->setToolTip(
        textOf("SBprint.Hint", "teendők listájának nyomtatási képe és nyomtatása"));
    SBsetup->setToolTip(
        textOf("SBsetup.Hint", "a program beállításainak megtekintése és módosítása"));
    const std::pair<const char*, const char*> presetCaptions[] = {
        {"jteend3", "új &Teendő"},         {"jnvnap1", "új &Névnap"},
        {"jesemny1", "új &Esemény"},       {"jhatridsmunka1", "új &Határidős munka"},
        {"jfeljegyzs1", "új &Feljegyzés"}, {"jProgramfuttats1", "új Program futtatás"}};
    // An object name not found in PMuj is skipped without a message; each key is the object name
    // followed by ".Caption".
    for (const auto& [name, caption] : presetCaptions) {
        if (auto* item = PMuj->findChild<QAction*>(QLatin1StringView(name)))
            item->setText(
                textOf(QStringLiteral("%1.Caption").arg(QLatin1StringView(name)), caption));
    }
    Lnow->setToolTip(textOf("Lnow.Hint", "aktuális dátum és idő, kattintással módosítható"));
    JvCaptionButton1->setToolTip(textOf("JvCaptionButton1.Hint", "súgó"));
    // The list tab's text key is TSlista, although the list page has no object name of that kind.
    PCnezet->setTabText(0, textOf("TSlista.Caption", "Lista nézet"));
    PCnezet->setTabText(1, textOf("TSnapi.Caption", "Napi nézet"));
    PCnezet->setTabText(2, textOf("TSheti.Caption", "Heti nézet"));
    Megjelents1->setText(textOf("Megjelents1.Caption", "Megjelenítés"));
    Megjelents1->setToolTip(textOf("Megjelents1.Hint", "a program foablakának megjelenítése"));
    jteend1->setText(textOf("jteend1.Caption", "Új teendő"));
    jteend1->setToolTip(textOf("jteend1.Hint", "új teendő létrehozása"));
    aktulisdtumsidbell1->setText(
        textOf("aktulisdtumsidbell1.Caption", "Aktuális dátum és idő beállítása"));
    aktulisdtumsidbell1->setToolTip(
        textOf("aktulisdtumsidbell1.Hint", "a Windows gépóra módosítása"));
    // The iCalendar menu texts come from the constant texts rather than this window's text table,
    // so they have no Hungarian default here.
    trayExportCalendarFile->setText(ConstText(u"SXZirpaCalendarFileExportMenu"));
    trayImportCalendarFile->setText(ConstText(u"SXZirpaCalendarFileImportMenu"));
    Sg1->setText(textOf("Sg1.Caption", "Súgó"));
    Sg1->setToolTip(textOf("Sg1.Hint", "használati útmutató"));
    Kilps1->setText(textOf("Kilps1.Caption", "Kilépés"));
    Kilps1->setToolTip(textOf("Kilps1.Hint", "kilépés a programból"));
    JvTrayIcon1->setToolTip(textOf("JvTrayIcon1.Hint", "ZIRPA határidőnapló"));
    // The child views are translated last, after the window's own texts.
    filterPanel->retranslate();
    listView->retranslate();
    calendarView->retranslate();
    PMnapi->retranslate();
}
