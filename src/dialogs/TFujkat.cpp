/*
 * Edits one category's name and picture in a modal dialog. prepareFor fills the fields from an id,
 * a name and a picture index. SBokClick checks the name for a duplicate, saves it through the TDM
 * and closes with kSaved. retranslate sets every caption again whenever the language changes.
 * Picture index n shows as combo item n + 1, with item 0 for no picture. EditedCategoryId is
 * shared by all of these: it picks the window title, and a save replaces it with the saved id.
 */
#include "dialogs/TFujkat.h"

#include "common/Languages.h"
#include "common/TextConstants.h"
#include "common/ZirpaError.h"
#include "common/ui/MessageBoxes.h"
#include "common/ui/Pictures.h"
#include "common/ui/TGomb.h"
#include "common/ui/WindowUtil.h"
#include "model/Categories.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

namespace {

// Looks the caption up under the dialog's object name and the key, passing the built-in Hungarian
// text as the last argument.
QString textOf(const char* key, const char* hungarian)
{
    return Languages::instance().windowText(QStringLiteral("TFujkat"), QString::fromUtf8(key),
                                            QString::fromUtf8(hungarian));
}

} // namespace

TFujkat::TFujkat(TDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("TFujkat"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* grid = new QGridLayout(this);
    Lnev = Named(new QLabel(this), QStringLiteral("Lnev"));
    Enev = Named(new QLineEdit(this), QStringLiteral("Enev"));
    Enev->setMaxLength(20);
    Lnev->setBuddy(Enev);
    Lkep = Named(new QLabel(this), QStringLiteral("Lkep"));
    CBkep = Named(new QComboBox(this), QStringLiteral("CBkep"));
    CBkep->setMaxVisibleItems(15);
    CBkep->setIconSize(QSize(16, 16));
    Lkep->setBuddy(CBkep);
    // Item 0 is the empty choice, so icon i lands at item i + 1; prepareFor and SBokClick both
    // depend on this offset.
    CBkep->addItem(QString());
    for (int i = 0; i < Pictures::kCategoryCount; ++i)
        CBkep->addItem(Pictures::categoryIcon(i), QString());
    SBok = new TGomb(QStringLiteral("SBok"), Pictures::button(QStringLiteral("ok")), this);
    SBok->keepAtLeast({TGomb::kDefaultWidth, TGomb::kDefaultHeight});
    SBok->setDefault(true);
    grid->addWidget(Lnev, 0, 0);
    grid->addWidget(Enev, 0, 1);
    grid->addWidget(Lkep, 1, 0);
    grid->addWidget(CBkep, 1, 1);
    grid->addWidget(SBok, 2, 1, Qt::AlignRight);
    grid->setColumnMinimumWidth(1, 200);

    // Keeps OK disabled while the name is empty; prepareFor repeats the check after it fills the
    // field.
    connect(Enev, &QLineEdit::textChanged, this,
            [this](const QString& text) { SBok->setEnabled(!text.isEmpty()); });
    connect(SBok, &QPushButton::clicked, this, &TFujkat::SBokClick);
    new QShortcut(QKeySequence(Qt::Key_F4), this, [] {}); // swallowed, as in every dialog
    connect(&Languages::instance(), &Languages::languageChanged, this, &TFujkat::retranslate);
    retranslate();
}

void TFujkat::prepareFor(qint64 id, const QString& name, std::optional<int> kep)
{
    EditedCategoryId = id;
    // Runs after the id is stored, because the title picks the new or the modify text by
    // EditedCategoryId.
    retranslate();
    Enev->setText(id >= 0 ? name : QString());
    // A new category, no picture, or a picture outside 0..kCategoryCount-1 selects item 0; e.g.
    // picture 3 of an existing category selects item 4.
    const int item = id >= 0 && kep && *kep >= 0 && *kep < Pictures::kCategoryCount ? *kep + 1 : 0;
    CBkep->setCurrentIndex(item);
    SBok->setEnabled(!Enev->text().isEmpty());
    Enev->setFocus();
}

int TFujkat::openFor(qint64 id, const QString& name, std::optional<int> kep)
{
    prepareFor(id, name, kep);
    return exec();
}

void TFujkat::SBokClick()
{
    const QString name = Enev->text();
    if (name.isEmpty())
        return;
    try {
        // On a duplicate name the dialog stays open with the name selected, ready to be typed
        // over.
        if (CategoryNameTaken(m_dm, name, EditedCategoryId)) {
            ShowWarningBox(ConstText(u"SXZirpaCategoryExists"));
            Enev->selectAll();
            Enev->setFocus();
            return;
        }
        const int item = CBkep->currentIndex();
        // Item k > 0 is saved as picture k - 1 and item 0 as none. The returned id replaces
        // EditedCategoryId, so the caller can read a new category's id after the dialog closes.
        EditedCategoryId = SaveCategory(m_dm, EditedCategoryId, name,
                                        item > 0 ? std::optional<int>(item - 1) : std::nullopt);
    } catch (const ZirpaError& error) {
        ShowErrorBox(error.message());
        return;
    }
    done(kSaved);
}

void TFujkat::retranslate()
{
    setWindowTitle(ConstText(EditedCategoryId < 0 ? u"SXZirpaTitleNewCategory"
                                                  : u"SXZirpaTitleModifyCategory"));
    Lnev->setText(textOf("Label1.Caption", "Kategória megnevezése:"));
    Enev->setToolTip(textOf("Enev.Hint", "kategória megnevezése\n(max 20 karakter)"));
    Lkep->setText(textOf("Label2.Caption", "Kategóriához tartozó kép:"));
    CBkep->setToolTip(textOf("CBkep.Hint", "kategória ikonja, amely a táblázatban megjelenik"));
    SBok->setText(textOf("SBok.Caption", "&Rendben"));
    CBkep->setItemText(0, ConstText(u"SXZirpaNotGiven"));
    const QString picture = ConstText(u"SXZirpaPicture");
    // Items after the first show the picture word and their own item number, so item 4 ends in " -
    // 4".
    for (int i = 1; i < CBkep->count(); ++i)
        CBkep->setItemText(i, picture + QStringLiteral(" - ") + QString::number(i));
}
