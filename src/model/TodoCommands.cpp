#include "model/TodoCommands.h"

#include "storage/ScopedOpen.h"
#include "storage/TDM.h"

bool DeleteTodo(TDM& dm, qint64 id)
{
    TableCursor& t = dm.Ttodo;
    const ScopedOpen open(t);
    const bool found = t.locate(QStringLiteral("id"), id);
    if (found)
        t.remove();
    return found;
}

int DeleteListedTodos(TDM& dm, const ListQueryText& listQuery)
{
    // The list's own condition and parameters: the same rows, whatever their order.
    Query qtools(dm.DB);
    qtools.setSql(
        QStringLiteral(
            "DELETE FROM todo WHERE id IN (SELECT todo.id FROM todo LEFT JOIN kategoria ON "
            "kategoria.id=todo.kategoria") +
        listQuery.filterText + u')');
    for (auto it = listQuery.params.constBegin(); it != listQuery.params.constEnd(); ++it)
        qtools.setParam(it.key(), it.value());
    qtools.exec();
    const int deleted = qtools.rowsAffected();
    qtools.close();
    return deleted;
}
