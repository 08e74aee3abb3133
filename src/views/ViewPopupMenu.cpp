/*
 * Builds the view popup menu once in the constructor, in a fixed order, then sets every caption in
 * retranslate by looking up each item's name. The first-alert items come from kPresetGroups and
 * kPresetItems; choosing one emits alertPresetChosen with the values of its table row. The
 * time-scale items come from kTimeScaleItems: choosing one sets FilterPanel's slider position, and
 * each time the submenu opens the item matching FilterPanel's current granularity is checked.
 * m_presetGroups, m_presetItems and m_timeScaleItems are filled in table order, so retranslate can
 * pair each action with its table row by index.
 */
#include "views/ViewPopupMenu.h"

#include "common/Languages.h"
#include "common/TextConstants.h"
#include "common/ui/Pictures.h"
#include "views/FilterPanel.h"

#include <QActionGroup>

namespace {

QString textOf(const QString& key, const QString& hungarian)
{
    // Every lookup uses the same window name, so keys differ only by item name.
    return Languages::instance().windowText(QStringLiteral("TForm1"), key, hungarian);
}

QString textOf(const char* key, const char* hungarian)
{
    // Both strings are decoded as UTF-8 so the accented captions in the tables survive.
    return textOf(QString::fromUtf8(key), QString::fromUtf8(hungarian));
}

// The caption of a named item: "<name>.Caption" in the language file.
QString captionOf(const char* name, const QString& hungarian)
{
    return textOf(QString::fromUtf8(name) + QStringLiteral(".Caption"), hungarian);
}

// The groups of the first-alert submenu; a preset of group -1 sits in the submenu itself.
struct PresetGroup
{
    const char* name;
    const char* caption;
};
// The position in this table is the group number used in PresetItem.group and the index into
// m_presetGroups.
constexpr PresetGroup kPresetGroups[] = {
    {"Nhnyperccelelotte1", "Néhány perccel előtte"},
    {"Nhnyrvalelotte1", "Néhány órával előtte"},
    {"Aznap1", "Aznap"},
    {"Elznap1", "Előző nap"},
};

struct PresetItem
{
    const char* name;
    int group;           // into kPresetGroups, -1 for none
    const char* caption; // nullptr: the time of day is the caption
    int kind;
    int minutesBefore; // -1: NULL
    int daysBefore;
    int hour; // of alert_ido; -1: NULL
};
// The first alerts the menu offers, with the values it stores.
constexpr PresetItem kPresetItems[] = {
    {"Teendidpontjban1", -1, "Teendő időpontjában", 1, 0, 1, -1},
    {"N5perccelelotte1", 0, "5 perccel előtte", 1, 5, 1, -1},
    {"N30perccelelotte1", 0, "30 perccel előtte", 1, 30, 1, -1},
    {"N1rvalelotte1", 1, "1 órával előtte", 1, 60, 1, -1},
    {"N3rvalelotte1", 1, "3 órával előtte", 1, 180, 1, -1},
    {"N12rvalelotte1", 1, "12 órával előtte", 1, 720, 1, -1},
    {"Aznap0600", 2, nullptr, 2, -1, 0, 6},
    {"Aznap0900", 2, nullptr, 2, -1, 0, 9},
    {"Aznap1200", 2, nullptr, 2, -1, 0, 12},
    {"Aznap1500", 2, nullptr, 2, -1, 0, 15},
    {"Aznap1800", 2, nullptr, 2, -1, 0, 18},
    {"Elznap0600", 3, nullptr, 3, -1, 1, 6},
    {"Elznap0900", 3, nullptr, 3, -1, 1, 9},
    {"Elznap1200", 3, nullptr, 3, -1, 1, 12},
    {"Elznap1500", 3, nullptr, 3, -1, 1, 15},
    {"Elznap1800", 3, nullptr, 3, -1, 1, 18},
};

// Example: the row with kind 1 and 60 minutes gives kind 1, minutesBefore 60, daysBefore 1, and no
// time of day. The row with hour 9 gives kind 2, daysBefore 0, and timeOfDay encodeTime(9, 0),
// with minutesBefore left at the AlertPreset default.
AlertPreset presetOf(const PresetItem& item)
{
    AlertPreset preset;
    preset.kind = item.kind;
    if (item.minutesBefore >= 0)
        preset.minutesBefore = item.minutesBefore;
    preset.daysBefore = item.daysBefore;
    if (item.hour >= 0)
        preset.timeOfDay = dtv::encodeTime(item.hour, 0);
    return preset;
}

// The items of the "Beosztás" submenu, top to bottom, and the slider position each sets.
struct TimeScaleItem
{
    const char* name;
    int minutes;
    int position;
};
// The order is both the menu order and the index used in m_timeScaleItems. Positions run from 4
// for 60 minutes down to 0 for 5 minutes.
constexpr TimeScaleItem kTimeScaleItems[] = {{"N60percenknt1", 60, 4},
                                             {"N30percenknt1", 30, 3},
                                             {"N15percenknt1", 15, 2},
                                             {"N10percenknt1", 10, 1},
                                             {"N5percenknt1", 5, 0}};

QAction* item(QMenu* menu, const char* name, int picture)
{
    // Created without text; retranslate fills it in.
    QAction* action = menu->addAction(QString());
    action->setObjectName(QLatin1StringView(name));
    // A negative picture means the item has no icon.
    if (picture >= 0)
        action->setIcon(QIcon(Pictures::small(picture)));
    return action;
}

} // namespace

ViewPopupMenu::ViewPopupMenu(FilterPanel& filters, QWidget* parent)
    : QMenu(parent), m_filters(filters)
{
    // Every action and submenu gets an object name, the same name its caption is looked up by.
    setObjectName(QStringLiteral("PMnapi"));
    jesemny2 = item(this, "jesemny2", Pictures::kNewEvent);
    Mdosts1 = item(this, "Mdosts1", Pictures::kModify);
    Szvegszerkesztse1 = item(this, "Szvegszerkesztse1", Pictures::kEditText);
    Legyenelintzve2 = item(this, "Legyenelintzve2", Pictures::kMarkDone);
    Mgselegyenelintzve1 = item(this, "Mgselegyenelintzve1", Pictures::kMarkNotDone);
    // The order of these calls is the order in which items appear in the menu.
    Figyelmeztetsbekapcsolsa1 = addMenu(QString());
    Figyelmeztetsbekapcsolsa1->setObjectName(QStringLiteral("Figyelmeztetsbekapcsolsa1"));
    Figyelmeztetsbekapcsolsa1->setIcon(QIcon(Pictures::small(Pictures::kBell)));
    // A submenu's visibility is set through its menu action, so that action is kept for showItems.
    m_alertOnItem = Figyelmeztetsbekapcsolsa1->menuAction();
    buildAlertPresets();
    Figyelmeztetskikapcsolsa1 = item(this, "Figyelmeztetskikapcsolsa1", -1);
    rls1 = item(this, "rls1", Pictures::kDelete);
    m_separator = addSeparator();
    m_separator->setObjectName(QStringLiteral("N3"));
    Beoszts1 = addMenu(QString());
    Beoszts1->setObjectName(QStringLiteral("Beoszts1"));
    Beoszts1->setIcon(QIcon(Pictures::small(Pictures::kTimeScale)));
    m_timeScaleItem = Beoszts1->menuAction();
    buildTimeScale();
    m_calendarFileSeparator = addSeparator();
    exportCalendarFile = item(this, "exportCalendarFile", -1);
    importCalendarFile = item(this, "importCalendarFile", -1);
    // Every action starts with empty text, so captions are set once here and again on each
    // language change.
    retranslate();
}

void ViewPopupMenu::showCalendarFileItems(bool shown)
{
    // Hides the separator together with the two items, so no stray separator is left behind.
    m_calendarFileSeparator->setVisible(shown);
    exportCalendarFile->setVisible(shown);
    importCalendarFile->setVisible(shown);
}

void ViewPopupMenu::buildAlertPresets()
{
    for (const PresetGroup& group : kPresetGroups) {
        QMenu* submenu = Figyelmeztetsbekapcsolsa1->addMenu(QString());
        submenu->setObjectName(QLatin1StringView(group.name));
        m_presetGroups.append(submenu);
    }
    // The single preset comes first, above the groups.
    QAction* firstGroup = m_presetGroups.first()->menuAction();
    for (const PresetItem& preset : kPresetItems) {
        QAction* action = nullptr;
        if (preset.group < 0) {
            // Parented to the submenu, which owns it. insertAction alone does not set the parent.
            action = new QAction(Figyelmeztetsbekapcsolsa1);
            Figyelmeztetsbekapcsolsa1->insertAction(firstGroup, action);
        } else {
            action = m_presetGroups[preset.group]->addAction(QString());
        }
        action->setObjectName(QLatin1StringView(preset.name));
        // The preset is built once here and captured by value, so a click only emits it.
        connect(action, &QAction::triggered, this,
                [this, value = presetOf(preset)] { emit alertPresetChosen(value); });
        m_presetItems.append(action);
    }
}

void ViewPopupMenu::buildTimeScale()
{
    // A QActionGroup is exclusive by default, so checking one item unchecks the others.
    auto* oneOf = new QActionGroup(Beoszts1); // shown as a choice of one
    for (const TimeScaleItem& scale : kTimeScaleItems) {
        QAction* action = Beoszts1->addAction(QString());
        action->setObjectName(QLatin1StringView(scale.name));
        action->setCheckable(true);
        oneOf->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, position = scale.position] { m_filters.setGranularityPosition(position); });
        m_timeScaleItems.append(action);
    }
    // FilterPanel's granularity can change elsewhere, so the check marks are refreshed each time
    // the submenu opens. If no item's minutes match, none is checked.
    connect(Beoszts1, &QMenu::aboutToShow, this, [this] {
        for (int i = 0; i < m_timeScaleItems.size(); ++i)
            m_timeScaleItems[i]->setChecked(kTimeScaleItems[i].minutes ==
                                            m_filters.granularityMinutes());
    });
}

void ViewPopupMenu::showItems(const ViewMenuItems& items)
{
    jesemny2->setVisible(items.newEvent);
    Mdosts1->setVisible(items.modify);
    Szvegszerkesztse1->setVisible(items.editText);
    Legyenelintzve2->setVisible(items.markDone);
    Mgselegyenelintzve1->setVisible(items.markNotDone);
    m_alertOnItem->setVisible(items.alertOn);
    Figyelmeztetskikapcsolsa1->setVisible(items.alertOff);
    rls1->setVisible(items.remove);
    // The separator is shown for every popup, whichever items around it are visible.
    m_separator->setVisible(true);
    m_timeScaleItem->setVisible(items.timeScale);
}

void ViewPopupMenu::retranslate()
{
    jesemny2->setText(textOf("jesemny2.Caption", "Új esemény"));
    Mdosts1->setText(textOf("Mdosts1.Caption", "Módosítás"));
    Szvegszerkesztse1->setText(textOf("Szvegszerkesztse1.Caption", "Szöveg szerkesztése"));
    Legyenelintzve2->setText(textOf("Legyenelintzve2.Caption", "Legyen elintézve"));
    Mgselegyenelintzve1->setText(textOf("Mgselegyenelintzve1.Caption", "Mégse legyen elintézve"));
    Figyelmeztetsbekapcsolsa1->setTitle(
        textOf("Figyelmeztetsbekapcsolsa1.Caption", "Figyelmeztetés bekapcsolása"));
    Figyelmeztetskikapcsolsa1->setText(
        textOf("Figyelmeztetskikapcsolsa1.Caption", "Figyelmeztetés kikapcsolása"));
    rls1->setText(textOf("rls1.Caption", "Törlés"));
    Beoszts1->setTitle(textOf("Beoszts1.Caption", "Beosztás"));
    exportCalendarFile->setText(ConstText(u"SXZirpaCalendarFileExportMenu"));
    importCalendarFile->setText(ConstText(u"SXZirpaCalendarFileImportMenu"));
    // Index i pairs each submenu with its kPresetGroups row, because buildAlertPresets appended
    // them in table order.
    for (int i = 0; i < m_presetGroups.size(); ++i) {
        const PresetGroup& group = kPresetGroups[i];
        m_presetGroups[i]->setTitle(captionOf(group.name, QString::fromUtf8(group.caption)));
    }
    for (int i = 0; i < m_presetItems.size(); ++i) {
        const PresetItem& preset = kPresetItems[i];
        // A preset without a caption shows its hour padded to two digits; hour 6 gives "06:00".
        m_presetItems[i]->setText(
            preset.caption ? captionOf(preset.name, QString::fromUtf8(preset.caption))
                           : QStringLiteral("%1:00").arg(preset.hour, 2, 10, QLatin1Char('0')));
    }
    for (int i = 0; i < m_timeScaleItems.size(); ++i) {
        const TimeScaleItem& scale = kTimeScaleItems[i];
        m_timeScaleItems[i]->setText(
            captionOf(scale.name, QStringLiteral("%1 percenként").arg(scale.minutes)));
    }
}
