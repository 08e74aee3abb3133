#pragma once

#include "model/TodoKind.h"

// What the popup menu of the list and of the day and week grid acts on.
struct ViewMenuTarget
{
    bool calendarView = false; // the day or week grid, not the list
    bool hasTarget = false;    // a current list row, or a selected appointment
    bool loggedRun = false;    // list: a logged program start or close (ablakid set)
    bool done = false;
    bool alertPending = false; // list: alert_tip > 0 and alert_next > 0; grid: the alarm is on
    int kind = 0;              // list: the to-do's tip
    bool editable = false;     // grid: the appointment may change in place (no iID)
};

// Which items of the menu show, top to bottom.
struct ViewMenuItems
{
    bool newEvent = false;   // "Új esemény"
    bool modify = false;     // "Módosítás"
    bool editText = false;   // "Szöveg szerkesztése"
    bool markDone = false;   // "Legyen elintézve"
    bool markNotDone = false; // "Mégse legyen elintézve"
    bool alertOn = false;    // "Figyelmeztetés bekapcsolása"
    bool alertOff = false;   // "Figyelmeztetés kikapcsolása"
    bool remove = false;     // "Törlés"
    bool timeScale = false;  // "Beosztás"

    friend bool operator==(const ViewMenuItems&, const ViewMenuItems&) = default;
};

[[nodiscard]] ViewMenuItems VisibleViewMenuItems(const ViewMenuTarget& target);
