/*
 * Runs the settings dialog: a four-page tab widget whose check boxes, hour fields and combos
 * mirror stored settings, plus a category list edited through a separate category dialog. A visit
 * starts with beginVisit or openVisit. Controls are loaded from storage first, then a visit object
 * is opened on the database, and changes made while it is open are rolled back unless committed.
 * Category edits go through changeCategories, which refills the grid and both category combos
 * after each edit. OK writes every setting and commits; every way out passes through done and
 * endVisit, which close the visit and, unless saved, restore the stored interface language.
 */
#include "dialogs/TFsetup.h"

#include "common/Languages.h"
#include "common/TextConstants.h"
#include "common/ZirpaError.h"
#include "common/ui/Help.h"
#include "common/ui/MessageBoxes.h"
#include "common/ui/Pictures.h"
#include "common/ui/TGomb.h"
#include "common/ui/WindowUtil.h"
#include "dialogs/CategoryCombo.h"
#include "dialogs/TFujkat.h"
#include "integration/TSajatAppMon.h"
#include "model/Categories.h"
#include "storage/Settings.h"
#include "storage/TDM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Looks up the translated text under this window's name and the given key, passing the Hungarian
// text along as the fallback.
QString textOf(const char* key, const char* hungarian)
{
    return Languages::instance().windowText(QStringLiteral("TFsetup"), QString::fromUtf8(key),
                                            QString::fromUtf8(hungarian));
}

// The help topic of each page, in page order.
constexpr int kPageHelpTopics[] = {250, 260, 460, 420};

// Each name cell of the category grid carries its category id under this role; currentCategoryId
// reads it back.
constexpr int kIdRole = Qt::UserRole;

// Creates a named check box on the page and appends it to the layout, so the order of calls sets
// the order on screen.
QCheckBox* checkBox(const char* name, QWidget* page, QLayout* layout)
{
    auto* box = Named(new QCheckBox(page), QString::fromUtf8(name));
    layout->addWidget(box);
    return box;
}

// Hour field for the working-hours pair: at most two characters and a digit key filter, so a value
// such as 99 can still be typed and is then rejected by validateHours.
QLineEdit* hourEdit(const char* name, QWidget* page)
{
    auto* edit = Named(new QLineEdit(page), QString::fromUtf8(name));
    edit->setMaxLength(2);
    edit->setFixedWidth(40);
    DigitKeyFilter::installOn(edit);
    return edit;
}

} // namespace

// Builds the four pages in the order kPageHelpTopics follows, so tab index and help topic match.
// retranslate runs once every widget exists, and again on each language change, including one made
// from the language list on the view page.
TFsetup::TFsetup(TDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("TFsetup"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    PC = Named(new QTabWidget(this), QStringLiteral("PC"));
    PC->addTab(buildProgramPage(), QString());
    PC->addTab(buildCategoriesPage(), QString());
    PC->addTab(buildViewPage(), QString());
    PC->addTab(buildOtherPage(), QString());
    layout->addWidget(PC, 1);

    auto* bottom = new QHBoxLayout;
    SBsugo = Named(new QToolButton(this), QStringLiteral("SBsugo"));
    SBsugo->setIcon(Pictures::button(QStringLiteral("sugo")));
    SBsugo->setIconSize(QSize(24, 24));
    SBsugo->setAutoRaise(true);
    SBok = new TGomb(QStringLiteral("SBok"), Pictures::button(QStringLiteral("ok")), this);
    SBok->keepAtLeast({TGomb::kDefaultWidth, TGomb::kDefaultHeight});
    bottom->addWidget(SBsugo);
    bottom->addStretch(1);
    bottom->addWidget(SBok);
    layout->addLayout(bottom);

    // One category dialog is made here and reused for every new or modified category.
    Fujkat = new TFujkat(dm, this);

    connect(SBok, &QPushButton::clicked, this, &TFsetup::SBokClick);
    connect(SBsugo, &QToolButton::clicked, this, &TFsetup::showHelp);
    new QShortcut(QKeySequence(Qt::Key_F1), this, [this] { showHelp(); });
    new QShortcut(QKeySequence(Qt::Key_F4), this, [] {}); // swallowed, as in every dialog
    connect(&Languages::instance(), &Languages::languageChanged, this, &TFsetup::retranslate);
    retranslate();
    resize(560, 420);
}

// Also covers a visit begun with beginVisit whose dialog never went through done.
TFsetup::~TFsetup()
{
    m_visit.reset(); // a visit still open at the end is rolled back
}

QWidget* TFsetup::buildProgramPage()
{
    auto* page = Named(new QWidget(this), QStringLiteral("TSprogram"));
    auto* column = new QVBoxLayout(page);
    CHBautorun = checkBox("CHBautorun", page, column);
    CHBfrissit_inditaskor = checkBox("CHBfrissit_inditaskor", page, column);
    CHBhangok = checkBox("CHBhangok", page, column);
    CHBkilepes_kerdes = checkBox("CHBkilepes_kerdes", page, column);
    CHBcsak_lekicsinyites = checkBox("CHBcsak_lekicsinyites", page, column);
    CHBhint = checkBox("CHBhint", page, column);
    CHBasztali_ertesites = checkBox("CHBasztali_ertesites", page, column);
    CHBelmaradt_osszesito = checkBox("CHBelmaradt_osszesito", page, column);
    column->addStretch(1);
    return page;
}

QWidget* TFsetup::buildCategoriesPage()
{
    auto* page = Named(new QWidget(this), QStringLiteral("TSkategoria"));
    auto* row = new QHBoxLayout(page);
    // Read-only table, one row per category: column 0 the picture, column 1 the name that also
    // carries the id. Single row selection, so the current row names the category every button
    // acts on.
    DBGkategoria = Named(new QTableWidget(0, 2, page), QStringLiteral("DBGkategoria"));
    DBGkategoria->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGkategoria->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGkategoria->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGkategoria->verticalHeader()->hide();
    DBGkategoria->setColumnWidth(0, 30);
    DBGkategoria->setColumnWidth(1, 130);
    DBGkategoria->horizontalHeader()->setStretchLastSection(true);
    DBGkategoria->setIconSize(QSize(16, 16));
    row->addWidget(DBGkategoria, 1);

    auto* arrows = new QVBoxLayout;
    SBfel = Named(new QToolButton(page), QStringLiteral("SBfel"));
    SBfel->setArrowType(Qt::UpArrow);
    SBle = Named(new QToolButton(page), QStringLiteral("SBle"));
    SBle->setArrowType(Qt::DownArrow);
    arrows->addStretch(1);
    arrows->addWidget(SBfel);
    arrows->addWidget(SBle);
    arrows->addStretch(1);
    row->addLayout(arrows);

    auto* buttons = new QVBoxLayout;
    SBkat_uj = new TGomb(QStringLiteral("SBkat_uj"), Pictures::button(QStringLiteral("uj")), page);
    SBkat_modosit =
        new TGomb(QStringLiteral("SBkat_modosit"), Pictures::button(QStringLiteral("modosit")), page);
    SBkat_torol =
        new TGomb(QStringLiteral("SBkat_torol"), Pictures::button(QStringLiteral("torol")), page);
    // The three action buttons share one minimum size, 30 wider than a default button.
    for (TGomb* button : {SBkat_uj, SBkat_modosit, SBkat_torol}) {
        button->keepAtLeast({TGomb::kDefaultWidth + 30, TGomb::kDefaultHeight});
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    row->addLayout(buttons);

    connect(SBkat_uj, &QPushButton::clicked, this, &TFsetup::newCategory);
    connect(SBkat_modosit, &QPushButton::clicked, this, &TFsetup::modifyCategory);
    connect(SBkat_torol, &QPushButton::clicked, this, &TFsetup::deleteCategory);
    // Both arrows go through moveCategory; true moves the selected category up.
    connect(SBfel, &QToolButton::clicked, this, [this] { moveCategory(true); });
    connect(SBle, &QToolButton::clicked, this, [this] { moveCategory(false); });
    // A double-click edits only while the edit button is enabled, which fillCategoryGrid ties to
    // the grid having rows, so an empty grid ignores it.
    connect(DBGkategoria, &QTableWidget::cellDoubleClicked, this, [this] {
        if (SBkat_modosit->isEnabled())
            modifyCategory();
    });
    return page;
}

QWidget* TFsetup::buildViewPage()
{
    auto* page = Named(new QWidget(this), QStringLiteral("TSnezet"));
    auto* grid = new QGridLayout(page);
    Llang = Named(new QLabel(page), QStringLiteral("Llang"));
    CBlang = Named(new QComboBox(page), QStringLiteral("CBlang"));
    CBlang->setIconSize(QSize(16, 16));
    Llang->setBuddy(CBlang);
    grid->addWidget(Llang, 0, 0);
    grid->addWidget(CBlang, 0, 1, 1, 2);
    CHBstatusbar = Named(new QCheckBox(page), QStringLiteral("CHBstatusbar"));
    grid->addWidget(CHBstatusbar, 1, 0, 1, 3);
    Lmunkaido_start = Named(new QLabel(page), QStringLiteral("Lmunkaido_start"));
    Emunkaido_start = hourEdit("Emunkaido_start", page);
    Lmunkaido_start2 = Named(new QLabel(page), QStringLiteral("Lmunkaido_start2"));
    Lmunkaido_end = Named(new QLabel(page), QStringLiteral("Lmunkaido_end"));
    Emunkaido_end = hourEdit("Emunkaido_end", page);
    Lmunkaido_end2 = Named(new QLabel(page), QStringLiteral("Lmunkaido_end2"));
    Lmunkaido_start->setBuddy(Emunkaido_start);
    Lmunkaido_end->setBuddy(Emunkaido_end);
    grid->addWidget(Lmunkaido_start, 2, 0);
    grid->addWidget(Emunkaido_start, 2, 1);
    grid->addWidget(Lmunkaido_start2, 2, 2);
    grid->addWidget(Lmunkaido_end, 3, 0);
    grid->addWidget(Emunkaido_end, 3, 1);
    grid->addWidget(Lmunkaido_end2, 3, 2);
    Lnezet_inditas = Named(new QLabel(page), QStringLiteral("Lnezet_inditas"));
    CBnezet_inditas = Named(new QComboBox(page), QStringLiteral("CBnezet_inditas"));
    // Three empty entries; retranslate gives them their texts and loadControls clamps the stored
    // index to them.
    for (int i = 0; i < 3; ++i)
        CBnezet_inditas->addItem(QString());
    Lnezet_inditas->setBuddy(CBnezet_inditas);
    grid->addWidget(Lnezet_inditas, 4, 0);
    grid->addWidget(CBnezet_inditas, 4, 1, 1, 2);
    CHBmutat_barmikor = Named(new QCheckBox(page), QStringLiteral("CHBmutat_barmikor"));
    CHBmutat_alert_heti = Named(new QCheckBox(page), QStringLiteral("CHBmutat_alert_heti"));
    grid->addWidget(CHBmutat_barmikor, 5, 0, 1, 3);
    grid->addWidget(CHBmutat_alert_heti, 6, 0, 1, 3);
    CHBunnepnapok = Named(new QCheckBox(page), QStringLiteral("CHBunnepnapok"));
    grid->addWidget(CHBunnepnapok, 7, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(8, 1);

    // Each keystroke in either hour field re-checks both fields and enables or disables OK.
    connect(Emunkaido_start, &QLineEdit::textChanged, this, &TFsetup::validateHours);
    connect(Emunkaido_end, &QLineEdit::textChanged, this, &TFsetup::validateHours);
    // A language chosen here applies at once; only "Rendben" stores it.
    connect(CBlang, &QComboBox::activated, this, [this](int index) {
        // The item data is the language id fillLanguages put there; languageApplied lets the owner
        // follow the change.
        Languages::instance().setLanguage(CBlang->itemData(index).toInt());
        if (languageApplied)
            languageApplied();
    });
    return page;
}

QWidget* TFsetup::buildOtherPage()
{
    auto* page = Named(new QWidget(this), QStringLiteral("TSegyeb"));
    auto* grid = new QGridLayout(page);
    Lnevnap_kategoria = Named(new QLabel(page), QStringLiteral("Lnevnap_kategoria"));
    CBnevnap_kategoria = Named(new QComboBox(page), QStringLiteral("CBnevnap_kategoria"));
    Lfuttatas_kategoria = Named(new QLabel(page), QStringLiteral("Lfuttatas_kategoria"));
    CBfuttatas_kategoria = Named(new QComboBox(page), QStringLiteral("CBfuttatas_kategoria"));
    for (QComboBox* combo : {CBnevnap_kategoria, CBfuttatas_kategoria}) {
        combo->setIconSize(QSize(16, 16));
        combo->setMinimumContentsLength(20);
    }
    Lnevnap_kategoria->setBuddy(CBnevnap_kategoria);
    Lfuttatas_kategoria->setBuddy(CBfuttatas_kategoria);
    CHBapplog = Named(new QCheckBox(page), QStringLiteral("CHBapplog"));
    // Note shown when the application log cannot work; loadControls sets its visibility.
    LapplogUnavailable = Named(new QLabel(page), QStringLiteral("LapplogUnavailable"));
    LapplogUnavailable->setWordWrap(true);
    grid->addWidget(Lnevnap_kategoria, 0, 0);
    grid->addWidget(CBnevnap_kategoria, 0, 1);
    grid->addWidget(Lfuttatas_kategoria, 1, 0);
    grid->addWidget(CBfuttatas_kategoria, 1, 1);
    grid->addWidget(CHBapplog, 2, 0, 1, 2);
    grid->addWidget(LapplogUnavailable, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    return page;
}

// Returns true at once when a visit is already open, without reloading the controls. Otherwise the
// controls and grid are loaded first and the visit is opened last, so a read error leaves no visit
// open and the caller gets false after the error box.
bool TFsetup::beginVisit()
{
    if (m_visit)
        return true;
    // Cleared so that a saved earlier visit does not count for this one in endVisit.
    m_settingsSaved = false;
    PC->setCurrentIndex(0);
    try {
        loadControls();
        fillCategoryGrid(-1);
        m_visit.emplace(m_dm.DB, m_dm.writers);
    } catch (const ZirpaError& error) {
        ShowErrorBox(error.message());
        return false;
    }
    // Run after loading so OK reflects the stored hours: stored 8 and 17 enable it, while 8 and 25
    // leave it disabled until the second field is corrected.
    validateHours();
    return true;
}

// Shows the dialog modally; when the visit cannot begin it returns Rejected without showing
// anything.
int TFsetup::openVisit()
{
    if (!beginVisit())
        return Rejected;
    return exec();
}

void TFsetup::loadControls()
{
    // Check boxes that are read and written as plain booleans; the other controls are loaded one
    // by one below.
    const std::pair<QCheckBox*, SettingKey> boxes[] = {
        {CHBhangok, SettingKey::hangok},
        {CHBkilepes_kerdes, SettingKey::kilepes_kerdes},
        {CHBcsak_lekicsinyites, SettingKey::csak_lekicsinyites},
        {CHBautorun, SettingKey::autorun},
        {CHBfrissit_inditaskor, SettingKey::frissit_inditaskor},
        {CHBhint, SettingKey::hint}};
    for (const auto& [box, key] : boxes)
        box->setChecked(ReadBool(m_dm, key));
    // A category setting that cannot be read shows "none".
    FillCategoryCombo(CBnevnap_kategoria, m_dm,
                      ReadIntOrFallback(m_dm, SettingKey::nevnap_kategoria));
    FillCategoryCombo(CBfuttatas_kategoria, m_dm,
                      ReadIntOrFallback(m_dm, SettingKey::futtatas_kategoria));
    CHBstatusbar->setChecked(ReadBool(m_dm, SettingKey::statusbar));
    CHBapplog->setChecked(ReadBool(m_dm, SettingKey::applog));
    { // it can always be switched off, but on only where it can work
        // applicationLogAvailable, when set, replaces the platform check.
        const bool available =
            applicationLogAvailable ? applicationLogAvailable() : TSajatAppMon::Available();
        CHBapplog->setEnabled(available || CHBapplog->isChecked());
        // The note shows whenever the log cannot work, whether the box is checked or not.
        LapplogUnavailable->setVisible(!available);
    }
    Emunkaido_start->setText(QString::number(ReadInt(m_dm, SettingKey::munkaido_start)));
    Emunkaido_end->setText(QString::number(ReadInt(m_dm, SettingKey::munkaido_end)));
    // A stored view index outside the three entries is pulled into range: 5 becomes 2, -1 becomes
    // 0.
    CBnezet_inditas->setCurrentIndex(
        std::clamp(ReadInt(m_dm, SettingKey::nezet_inditas), 0, CBnezet_inditas->count() - 1));
    CHBmutat_barmikor->setChecked(ReadBool(m_dm, SettingKey::mutat_barmikor));
    CHBmutat_alert_heti->setChecked(ReadBool(m_dm, SettingKey::mutat_alert_heti));
    CHBasztali_ertesites->setChecked(ReadBool(m_dm, SettingKey::asztali_ertesites));
    CHBelmaradt_osszesito->setChecked(ReadBool(m_dm, SettingKey::elmaradt_osszesito));
    CHBunnepnapok->setChecked(ReadBool(m_dm, SettingKey::unnepnapok));
    // Refilled on each visit so the list starts on the stored language.
    fillLanguages();
}

// Each entry carries its language id as item data, and the entry whose id matches the stored
// language becomes current. When none matches, the first entry stays current, as a QComboBox makes
// the first item added to an empty list current.
void TFsetup::fillLanguages()
{
    Languages& languages = Languages::instance();
    const int stored = ReadInt(m_dm, SettingKey::lang);
    CBlang->clear();
    for (int i = 0; i < languages.count(); ++i) {
        const int lcid = languages.lcidAt(i);
        CBlang->addItem(QIcon(Pictures::flag(lcid)), languages.displayName(i), lcid);
        if (lcid == stored)
            CBlang->setCurrentIndex(i);
    }
}

// Rebuilds the grid from the stored categories and selects the row whose id is selectId; with -1,
// or an id no longer present, the first row is chosen. Categories without a picture get an empty
// picture cell. An empty list leaves no current row and disables edit and delete.
void TFsetup::fillCategoryGrid(qint64 selectId)
{
    DBGkategoria->setRowCount(0);
    int selected = 0;
    const QVector<Category> categories = ListCategories(m_dm);
    DBGkategoria->setRowCount(int(categories.size()));
    for (int row = 0; row < categories.size(); ++row) {
        const Category& c = categories[row];
        auto* picture = new QTableWidgetItem;
        if (c.kep)
            picture->setIcon(Pictures::categoryIcon(*c.kep));
        auto* name = new QTableWidgetItem(c.nev);
        name->setData(kIdRole, c.id);
        DBGkategoria->setItem(row, 0, picture);
        DBGkategoria->setItem(row, 1, name);
        if (c.id == selectId)
            selected = row;
    }
    if (!categories.isEmpty())
        DBGkategoria->setCurrentCell(selected, 1);
    const bool any = !categories.isEmpty();
    SBkat_modosit->setEnabled(any);
    SBkat_torol->setEnabled(any);
}

// Returns -1 when no row is current, since currentRow -1 yields a null item, or when the id data
// does not convert.
qint64 TFsetup::currentCategoryId() const
{
    const QTableWidgetItem* name = DBGkategoria->item(DBGkategoria->currentRow(), 1);
    if (!name)
        return -1;
    bool ok = false;
    const qint64 id = name->data(kIdRole).toLongLong(&ok);
    return ok ? id : -1;
}

// Reloads both category combos, each selecting the given id.
void TFsetup::refillCategoryCombos(qint64 nameDayId, qint64 programRunId)
{
    FillCategoryCombo(CBnevnap_kategoria, m_dm, nameDayId);
    FillCategoryCombo(CBfuttatas_kategoria, m_dm, programRunId);
}

// Wraps each category edit: the change returns the id to select afterwards, or nothing when the
// user cancelled or nothing changed, in which case grid and combos stay as they are. A thrown
// error is shown and likewise refreshes nothing.
void TFsetup::changeCategories(const std::function<std::optional<qint64>()>& change)
{
    // Each combo keeps the category it showed, or falls back to "none" when
    // that one is gone.
    const qint64 nameDay = SelectedCategoryId(CBnevnap_kategoria);
    const qint64 programRun = SelectedCategoryId(CBfuttatas_kategoria);
    try {
        const std::optional<qint64> select = change();
        if (!select)
            return;
        fillCategoryGrid(*select);
        refillCategoryCombos(nameDay, programRun);
    } catch (const ZirpaError& error) {
        ShowErrorBox(error.message());
    }
}

void TFsetup::newCategory()
{
    changeCategories([this]() -> std::optional<qint64> {
        // -1, an empty name and no picture open the category dialog for a new category; its
        // EditedCategoryId then selects the new row.
        if (Fujkat->openFor(-1, QString(), std::nullopt) != TFujkat::kSaved)
            return std::nullopt;
        return Fujkat->EditedCategoryId;
    });
}

void TFsetup::modifyCategory()
{
    const qint64 id = currentCategoryId();
    if (id < 0)
        return;
    changeCategories([this, id]() -> std::optional<qint64> {
        // Name and picture come from a fresh list; when the id is no longer among them, nothing
        // opens and nothing is refreshed.
        for (const Category& c : ListCategories(m_dm)) {
            if (c.id == id)
                return Fujkat->openFor(id, c.nev, c.kep) == TFujkat::kSaved ? std::optional(id)
                                                                           : std::nullopt;
        }
        return std::nullopt;
    });
}

void TFsetup::deleteCategory()
{
    const qint64 id = currentCategoryId();
    if (id < 0)
        return;
    // The row exists here, since currentCategoryId found an id on it.
    const QString name = DBGkategoria->item(DBGkategoria->currentRow(), 1)->text();
    // The question names the category; answering no leaves everything unchanged.
    if (!AskYesNo(ConstText(u"SXZirpaConfirmDeleteCategory", {name})))
        return;
    changeCategories([this, id]() -> std::optional<qint64> {
        DeleteCategory(m_dm, id);
        // -1 makes fillCategoryGrid select the first remaining row.
        return -1;
    });
}

void TFsetup::moveCategory(bool up)
{
    const qint64 id = currentCategoryId();
    if (id < 0)
        return;
    changeCategories([this, id, up]() -> std::optional<qint64> {
        // When MoveCategory returns false, the grid and combos are not refilled.
        return MoveCategory(m_dm, id, up) ? std::optional(id) : std::nullopt;
    });
}

// Enables OK only when both fields read as whole hours from 0 to 23: 7 and 18 enable it, while 24,
// an empty field or a non-number in either disables it.
void TFsetup::validateHours()
{
    const auto isHour = [](const QString& text) {
        bool ok = false;
        const int hour = text.toInt(&ok);
        return ok && hour >= 0 && hour < 24;
    };
    SBok->setEnabled(isHour(Emunkaido_start->text()) && isHour(Emunkaido_end->text()));
}

// Writes every control back to its setting, then commits the visit. Returns without writing when
// an hour does not parse or no visit is open, so settings are only written inside a visit.
void TFsetup::SBokClick()
{
    bool startOk = false;
    bool endOk = false;
    const int start = Emunkaido_start->text().toInt(&startOk);
    const int end = Emunkaido_end->text().toInt(&endOk);
    if (!startOk || !endOk || !m_visit)
        return;
    // Set before writing so a failure can clear it again; endVisit reads it to decide whether the
    // language list is undone.
    m_settingsSaved = true;
    try {
        WriteSetting(m_dm, SettingKey::hangok, CHBhangok->isChecked());
        WriteSetting(m_dm, SettingKey::kilepes_kerdes, CHBkilepes_kerdes->isChecked());
        WriteSetting(m_dm, SettingKey::csak_lekicsinyites, CHBcsak_lekicsinyites->isChecked());
        WriteSetting(m_dm, SettingKey::autorun, CHBautorun->isChecked());
        WriteSetting(m_dm, SettingKey::frissit_inditaskor, CHBfrissit_inditaskor->isChecked());
        WriteSetting(m_dm, SettingKey::hint, CHBhint->isChecked());
        WriteSetting(m_dm, SettingKey::nevnap_kategoria, SelectedCategoryId(CBnevnap_kategoria));
        WriteSetting(m_dm, SettingKey::futtatas_kategoria,
                     SelectedCategoryId(CBfuttatas_kategoria));
        WriteSetting(m_dm, SettingKey::statusbar, CHBstatusbar->isChecked());
        WriteSetting(m_dm, SettingKey::applog, CHBapplog->isChecked());
        WriteSetting(m_dm, SettingKey::munkaido_start, start);
        WriteSetting(m_dm, SettingKey::munkaido_end, end);
        WriteSetting(m_dm, SettingKey::nezet_inditas, CBnezet_inditas->currentIndex());
        WriteSetting(m_dm, SettingKey::mutat_barmikor, CHBmutat_barmikor->isChecked());
        WriteSetting(m_dm, SettingKey::mutat_alert_heti, CHBmutat_alert_heti->isChecked());
        WriteSetting(m_dm, SettingKey::asztali_ertesites, CHBasztali_ertesites->isChecked());
        WriteSetting(m_dm, SettingKey::elmaradt_osszesito, CHBelmaradt_osszesito->isChecked());
        WriteSetting(m_dm, SettingKey::unnepnapok, CHBunnepnapok->isChecked());
        WriteSetting(m_dm, SettingKey::lang, CBlang->currentData().toInt());
        m_visit->commit();
    } catch (const ZirpaError& error) {
        // Nothing of the visit stays: the roll-back comes with closing.
        ShowErrorBox(error.message());
        m_settingsSaved = false;
        // reject goes through done, so endVisit runs with the flag cleared and the stored language
        // comes back.
        reject();
        return;
    }
    // kSaved becomes the exec result seen by openVisit's caller; endVisit then skips the language
    // restore.
    done(kSaved);
}

// Every way out ends here, since QDialog's reject, Esc and the close button all call done, so the
// visit is always closed before the dialog is.
void TFsetup::done(int result)
{
    endVisit();
    QDialog::done(result);
}

// Does nothing without an open visit, so a second call changes nothing. The saved flag is read
// before the reset. When unsaved, the language chosen from the list is replaced by the stored one;
// if reading that fails the error is shown, and languageApplied is called either way.
void TFsetup::endVisit()
{
    if (!m_visit)
        return;
    const bool saved = m_settingsSaved;
    m_visit.reset(); // rolled back unless committed; the waiting writers run now
    if (saved)
        return;
    // The language chosen in the list goes back to the stored one.
    try {
        Languages::instance().setLanguage(ReadInt(m_dm, SettingKey::lang));
    } catch (const ZirpaError& error) {
        ShowErrorBox(error.message());
    }
    if (languageApplied)
        languageApplied();
}

void TFsetup::showHelp()
{
    // A tab index outside 0 to 3, such as -1 with no current tab, is clamped to the four entries
    // of kPageHelpTopics.
    ShowHelpTopic(kPageHelpTopics[std::clamp(PC->currentIndex(), 0, 3)]);
}

// Sets every caption and tooltip from the language tables, with the Hungarian text as fallback.
// The first call comes from the constructor, before loadControls fills anything.
void TFsetup::retranslate()
{
    setWindowTitle(textOf("Caption", "Beállítások"));
    PC->setTabText(0, textOf("TSprogram.Caption", "Program"));
    PC->setTabText(1, textOf("TSkategoria.Caption", "Kategóriák"));
    PC->setTabText(2, textOf("TSnezet.Caption", "Nézet"));
    PC->setTabText(3, textOf("TSegyeb.Caption", "Egyéb"));

    CHBautorun->setText(textOf("CHBautorun.Caption", "Automatikus indítás a számítógép indításakor"));
    CHBautorun->setToolTip(textOf("CHBautorun.Hint",
                                  "a Windows indításakor induljon automatikusan a ZIRPA is\n(a "
                                  "programnak futnia kell ahhoz, hogy figyelmeztetni tudjon)"));
    CHBfrissit_inditaskor->setText(
        textOf("CHBfrissit_inditaskor.Caption", "Új verzió keresése minden indításnál"));
    CHBfrissit_inditaskor->setToolTip(
        textOf("CHBfrissit_inditaskor.Hint",
               "a Zirpa indításakor új verzió keresése az Interneten\n(ehhez a tűzfalban "
               "engedélyezni kell a program számára a kommunikációt)"));
    CHBhangok->setText(
        textOf("CHBhangok.Caption", "Hangjelzés a figyelmeztető ablak megjelenésekor"));
    CHBhangok->setToolTip(textOf(
        "CHBhangok.Hint", "hang lejátszás a teendőre figyelmeztető ablak megjelenésekor\nha a "
                          "teendőhöz nincs rendelve hang, akkor alapértelmezett hangot ad"));
    CHBkilepes_kerdes->setText(textOf("CHBkilepes_kerdes.Caption", "Programból kilépés előtt kérdés"));
    CHBkilepes_kerdes->setToolTip(
        textOf("CHBkilepes_kerdes.Hint",
               "kilépés előtt kérjen a program megerősítést a felhasználótól\n(a programnak "
               "futnia kell ahhoz, hogy figyelmeztetni tudjon)"));
    CHBcsak_lekicsinyites->setText(
        textOf("CHBcsak_lekicsinyites.Caption", "Kilépés helyett csak lekicsinyítés"));
    CHBcsak_lekicsinyites->setToolTip(
        textOf("CHBcsak_lekicsinyites.Hint",
               "bekapcsolt állapotban a jobb felső X és az ESC billentyűre\na program nem lép "
               "ki, csak átvált lekicsinyített módba"));
    CHBhint->setText(
        textOf("CHBhint.Caption", "Előugró sárga segítség megjelenítése az egérkurzornál"));
    CHBhint->setToolTip(textOf("CHBhint.Hint", "ennek a sárga buboréknak a megjelenítése"));

    DBGkategoria->setHorizontalHeaderLabels(
        {textOf("DBGkategoria.Columns[0].Title", "Kép"),
         textOf("DBGkategoria.Columns[1].Title", "Kategórianév")});
    SBkat_uj->setText(textOf("SBkat_uj.Caption", "Új &kategória"));
    SBkat_uj->setToolTip(textOf("SBkat_uj.Hint", "új kategória létrehozása a teendők számára"));
    SBkat_modosit->setText(textOf("SBkat_modosit.Caption", "&Módosítás"));
    SBkat_modosit->setToolTip(
        textOf("SBkat_modosit.Hint", "kijelölt kategória nevének módosítása"));
    SBkat_torol->setText(textOf("SBkat_torol.Caption", "&Törlés"));
    SBkat_torol->setToolTip(textOf("SBkat_torol.Hint", "kijelölt kategória törlése"));
    SBfel->setToolTip(textOf("SBfel.Hint", "kijelölt kategória mozgatása feljebb a sorrendben"));
    SBle->setToolTip(textOf("SBle.Hint", "kijelölt kategória mozgatása lejjebb a sorrendben"));

    Llang->setText(textOf("Llang.Caption", "Nyelv:"));
    CBlang->setToolTip(textOf("CBlang.Hint", "a program kezelőfelületének nyelve"));
    CHBstatusbar->setText(textOf("CHBstatusbar.Caption", "Státuszsor megjelenítése"));
    CHBstatusbar->setToolTip(textOf(
        "CHBstatusbar.Hint", "a teendők listájának táblázata alatt,\nilletve a napi/heti nézet "
                             "alatt\na kijelölt teendőről további információk\n(létrehozás, "
                             "elintézés időpontja) megjelenítése"));
    // One tooltip shared by both hour fields.
    const QString hoursHint = textOf(
        "Emunkaido_start.Hint",
        "napi és heti nézetben\naz itt megadott munka időszak\nkiemelt színnel jelenik meg");
    Lmunkaido_start->setText(textOf("Lmunkaido_start.Caption", "Munkaidő kezdete:"));
    Lmunkaido_end->setText(textOf("Lmunkaido_end.Caption", "Munkaidő vége:"));
    Lmunkaido_start2->setText(textOf("Lmunkaido_start2.Caption", "órakor"));
    Lmunkaido_end2->setText(textOf("Lmunkaido_end2.Caption", "órakor"));
    Emunkaido_start->setToolTip(hoursHint);
    Emunkaido_end->setToolTip(hoursHint);
    Lnezet_inditas->setText(textOf("Lnezet_inditas.Caption", "Indítás ezzel a nézettel:"));
    CBnezet_inditas->setToolTip(textOf(
        "CBnezet_inditas.Hint", "program indításnál mi legyen\naz alapértelmezett nézet"));
    CBnezet_inditas->setItemText(0, textOf("CBnezet_inditas.Items[0]", "lista nézet"));
    CBnezet_inditas->setItemText(1, textOf("CBnezet_inditas.Items[1]", "napi nézet"));
    CBnezet_inditas->setItemText(2, textOf("CBnezet_inditas.Items[2]", "heti nézet"));
    CHBmutat_barmikor->setText(textOf(
        "CHBmutat_barmikor.Caption",
        "Bármikor elintézhető teendők megjelenítése a napi/heti nézetben"));
    CHBmutat_barmikor->setToolTip(
        textOf("CHBmutat_barmikor.Hint",
               "napi és heti nézetben jelenítse meg\na \"bármikor elintézhető\" típusú teendőket "
               "is\nminden napon"));
    CHBmutat_alert_heti->setText(textOf(
        "CHBmutat_alert_heti.Caption",
        "Figyelmeztető üzenet állapotának megjelenítése heti nézetben is"));
    CHBmutat_alert_heti->setToolTip(textOf(
        "CHBmutat_alert_heti.Hint",
        "heti nézetben is jelenljen meg egy kis harang a teendőnél,\nami jelzi, hogy be van "
        "állítva a teendőhöz figyelmeztető üzenet\n(ezáltal kevesebb hely marad a teendő "
        "szövegének megjelenítésére)"));
    CHBunnepnapok->setText(
        textOf("CHBunnepnapok.Caption", "Magyar ünnepnapok és áthelyezett munkanapok jelölése"));
    CHBunnepnapok->setToolTip(textOf(
        "CHBunnepnapok.Hint", "a napi és heti nézetben, a nyomtatásban és a varázsló naptárában\n"
                              "az ünnepnapok és pihenőnapok kiemelve, a nevükkel jelennek meg"));
    CHBasztali_ertesites->setText(
        textOf("CHBasztali_ertesites.Caption", "Asztali értesítés is a figyelmeztetéskor"));
    CHBasztali_ertesites->setToolTip(
        textOf("CHBasztali_ertesites.Hint",
               "a figyelmeztető ablak mellett az asztal értesítése is megjelenik,\n"
               "ahonnan a teendő elintézhető, vagy az ablak előhozható"));
    CHBelmaradt_osszesito->setText(textOf("CHBelmaradt_osszesito.Caption",
                                          "Az egyszerre esedékes figyelmeztetések egy ablakban"));
    CHBelmaradt_osszesito->setToolTip(
        textOf("CHBelmaradt_osszesito.Hint",
               "ha egyszerre több figyelmeztetés esedékes (például indításkor\n"
               "vagy alvó állapotból ébredéskor), egyetlen ablak sorolja fel mindet"));

    Lnevnap_kategoria->setText(textOf("Lnevnap_kategoria.Caption", "Névnapok kategóriája:"));
    CBnevnap_kategoria->setToolTip(textOf("CBnevnap_kategoria.Hint",
                                          "új névnap létrehozásakor alapértelmezett kategória"));
    Lfuttatas_kategoria->setText(
        textOf("Lfuttatas_kategoria.Caption", "Program futtatás kategóriája:"));
    CBfuttatas_kategoria->setToolTip(
        textOf("CBfuttatas_kategoria.Hint",
               "új időzített program futtatás létrehozásakor alapértelmezett kategória"));
    CHBapplog->setText(
        textOf("CHBapplog.Caption", "Programok elindításának és bezárásának naplózása"));
    CHBapplog->setToolTip(textOf("CHBapplog.Hint", "Külső programok indításának\nés bezárásának "
                                                   "naplózása\naz elintézett teendők közé"));
    // Taken from the constant texts rather than this window's own key table.
    LapplogUnavailable->setText(ConstText(u"SXZirpaAppLogNeedsX11"));
    // The first entry of each category combo is relabelled with the not-given text in the current
    // language; combos still empty, as in the constructor's call, are skipped.
    for (QComboBox* combo : {CBnevnap_kategoria, CBfuttatas_kategoria}) {
        if (combo->count() > 0)
            combo->setItemText(0, ConstText(u"SXZirpaNotGiven"));
    }

    SBok->setText(textOf("SBok.Caption", "&Rendben"));
    SBok->setToolTip(textOf("SBok.Hint", "az elvégzett beállítások rögzítése"));
    SBsugo->setToolTip(textOf("SBsugo.Hint", "súgó"));
}
