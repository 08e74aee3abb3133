#pragma once

#include "common/DateTimeValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class TDM;

// A due to-do as an alert window shows it: when it is due, what it is, and
// what the next-reminder choices need (its kind and deadline).
struct AlertedTodo
{
    qint64 id = -1;
    bool found = false; // false: the row is gone, the texts stay empty
    QString whenText;
    QString description;
    QString clerk;
    QString categoryText; // the category's name; empty without one
    int kind = 0;
    DateTimeValue deadline = dtv::kFarFuture;
    QByteArray sound; // read only when asked for
};

// Reads the to-do for an alert through the alert's own cursor Ttodoalert; a
// row that is gone or a value that cannot be read leaves its part empty.
[[nodiscard]] AlertedTodo ReadAlertedTodo(TDM& dm, qint64 id, bool withSound = false);

// "Már elintézve": completes the to-do (with the next occurrence of a
// recurring one) when it exists; the next occurrence's id, or -1.
qint64 AnswerAlertDone(TDM& dm, qint64 id);

// A next-reminder choice (AlertChoices): stores its moment as alert_next and
// marks that the user has answered. False when the row is gone.
bool AnswerAlertLater(TDM& dm, qint64 id, int choiceIndex, DateTimeValue deadline,
                      const QDateTime& now);
