/*
 * Reads the to-do an alert window shows and stores the user's answer. ReadAlertedTodo reads
 * through the alert's own cursor Ttodoalert. AnswerAlertDone completes the to-do through Ttodo.
 * AnswerAlertLater writes the moment from AlertChoiceMoment back through Ttodoalert. Each opens
 * its cursor only for its own scope, through ScopedOpen.
 */
#include "model/AlertAnswers.h"

#include "common/ZirpaError.h"
#include "model/AlertChoices.h"
#include "model/Completion.h"
#include "model/TodoRecord.h"
#include "model/WhenText.h"
#include "storage/Query.h"
#include "storage/ScopedOpen.h"
#include "storage/TDM.h"

namespace {

QString categoryName(TDM& dm, qint64 category)
{
    Query q(dm.DB);
    q.setSql(QStringLiteral("SELECT nev FROM kategoria WHERE id=:id"));
    q.setParam(QStringLiteral("id"), category);
    q.open();
    // An unknown category id gives an empty name rather than an error.
    return q.eof() ? QString() : q.value(QStringLiteral("nev")).toString();
}

} // namespace

AlertedTodo ReadAlertedTodo(TDM& dm, qint64 id, bool withSound)
{
    AlertedTodo alerted;
    alerted.id = id;
    try {
        TodoRecord todo;
        {
            const ScopedOpen open(dm.Ttodoalert);
            if (!dm.Ttodoalert.locate(QStringLiteral("id"), id))
                return alerted;
            todo = ReadTodoRecord(dm.Ttodoalert);
        }
        alerted.found = true;
        alerted.kind = todo.kindValue();
        alerted.whenText =
            WhenText(alerted.kind, todo.datum_tol, todo.ido_tol, todo.datum_ig).value_or(QString());
        alerted.description = todo.leiras.value_or(QString());
        alerted.clerk = todo.ugyintezo.value_or(QString());
        alerted.deadline = AlertDeadline(todo.datum_ig, todo.ido_ig);
        if (withSound)
            alerted.sound = todo.hang.value_or(QByteArray());
        // A missing or negative category counts as none, so the text stays empty.
        if (todo.kategoria && *todo.kategoria >= 0) {
            alerted.categoryText = categoryName(dm, *todo.kategoria);
        }
    } catch (const ZirpaError&) {
        // What was read stays; the rest of the window stays empty.
    }
    return alerted;
}

qint64 AnswerAlertDone(TDM& dm, qint64 id)
{
    const ScopedOpen open(dm.Ttodo);
    if (!dm.Ttodo.locate(QStringLiteral("id"), id))
        return -1;
    // CompleteTodo is given no id, so the row must be located first, while the cursor is still
    // open.
    return CompleteTodo(dm).newId;
}

bool AnswerAlertLater(TDM& dm, qint64 id, int choiceIndex, DateTimeValue deadline,
                      const QDateTime& now)
{
    TableCursor& t = dm.Ttodoalert;
    const ScopedOpen open(t);
    if (!t.locate(QStringLiteral("id"), id))
        return false;
    const std::optional<DateTimeValue> moment = AlertChoiceMoment(choiceIndex, deadline, now);
    try {
        t.edit();
        t.setValue(QStringLiteral("alert_next"), moment ? QVariant(*moment) : QVariant());
        t.setValue(QStringLiteral("alert_volt"), true);
        t.post();
    } catch (const ZirpaError&) {
        // The unfinished edit is dropped before the error goes on to the caller, so the cursor is
        // not left editing.
        t.cancel();
        throw;
    }
    return true;
}
