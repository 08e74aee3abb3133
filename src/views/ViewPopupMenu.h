#pragma once

#include "model/GridWriteBack.h"
#include "model/ViewMenuRules.h"

#include <QMenu>

class FilterPanel;

// PMnapi: the popup menu of the list and of the day and week grid. Which
// items show is decided per popup from what it acts on; the main window
// connects the items to its commands.
class ViewPopupMenu : public QMenu
{
    Q_OBJECT

public:
    ViewPopupMenu(FilterPanel& filters, QWidget* parent = nullptr);

    QAction* jesemny2 = nullptr;
    QAction* Mdosts1 = nullptr;
    QAction* Szvegszerkesztse1 = nullptr;
    QAction* Legyenelintzve2 = nullptr;
    QAction* Mgselegyenelintzve1 = nullptr;
    QMenu* Figyelmeztetsbekapcsolsa1 = nullptr;
    QAction* Figyelmeztetskikapcsolsa1 = nullptr;
    QAction* rls1 = nullptr;
    QMenu* Beoszts1 = nullptr;
    // The list's iCalendar commands: the listed to-dos out, a file in.
    QAction* exportCalendarFile = nullptr;
    QAction* importCalendarFile = nullptr;

    void showItems(const ViewMenuItems& items);
    // The iCalendar commands belong to the list only.
    void showCalendarFileItems(bool shown);
    void retranslate();

signals:
    // One of the first-alert presets was chosen.
    void alertPresetChosen(const AlertPreset& preset);

private:
    void buildAlertPresets();
    void buildTimeScale();

    FilterPanel& m_filters;
    QAction* m_alertOnItem = nullptr;
    QAction* m_separator = nullptr;
    QAction* m_timeScaleItem = nullptr;
    QAction* m_calendarFileSeparator = nullptr;
    QList<QMenu*> m_presetGroups;
    QList<QAction*> m_presetItems;
    QList<QAction*> m_timeScaleItems;
};
