#pragma once

#include <QString>

class TDM;

// One start or close of another program's window, as the application log
// hands it over: what happened ("create", "destroy" or another notification
// text), the title the window was created with and its window id.
struct ApplicationLogEvent
{
    QString uzenet;
    QString title;
    qint64 ablakid = 0;
};

// Stores the event as a done to-do of its own, in one transaction. A close
// first gives the newest row of that window, its start, the real minutes
// the window stayed open. Nothing is stored when a step fails.
void LogApplicationEvent(TDM& dm, const ApplicationLogEvent& event);
