/*
 * Chooses which popup menu items show, from a description of what the menu acts on. The calendar
 * grid and the list follow separate rules. Delete shows whenever a target exists in either view.
 */
#include "model/ViewMenuRules.h"

ViewMenuItems VisibleViewMenuItems(const ViewMenuTarget& t)
{
    ViewMenuItems items;
    items.remove = t.hasTarget;
    if (t.calendarView) {
        const bool open = t.hasTarget && !t.done; // a pending appointment
        items.newEvent = !t.hasTarget;
        items.modify = t.hasTarget;
        items.editText = t.hasTarget && t.editable;
        items.markDone = open;
        items.markNotDone = t.hasTarget && t.done;
        items.alertOn = open && !t.alertPending && t.editable;
        items.alertOff = open && t.alertPending && t.editable;
        // In the grid the time scale item always shows, with or without a target.
        items.timeScale = true;
        return items;
    }
    // A logged program start or close can only be deleted.
    const bool row = t.hasTarget && !t.loggedRun;
    // A list row offers an alert item only while pending and not of the Anytime kind. alertPending
    // then picks exactly one of on or off.
    const bool alertable = row && !t.done && t.kind != int(TodoKind::Anytime);
    items.modify = row;
    items.markDone = row && !t.done;
    items.markNotDone = row && t.done;
    items.alertOn = alertable && !t.alertPending;
    items.alertOff = alertable && t.alertPending;
    return items;
}
