#include "model/TodoCommands.h"

#include "storage/Query.h"
#include "storage/ScopedOpen.h"
#include "storage/TDM.h"

bool DeleteTodo(TDM& dm, qint64 id)
{
    TableCursor& t = dm.Ttodo;
    // ScopedOpen keeps the cursor open across locate and remove.
    const ScopedOpen open(t);
    const bool found = t.locate(QStringLiteral("id"), id);
    if (found)
        t.remove();
    return found;
}

namespace {

// The ids of the rows the list shows, whatever their order: the list's own
// condition, whose parameters bindListParams binds.
QString listedIdsSelection(const ListQueryText& listQuery)
{
    // filterText is appended as is after the join, so it must carry its own leading clause; an
    // empty filterText selects every to-do.
    return QStringLiteral(
               "SELECT todo.id FROM todo LEFT JOIN kategoria ON kategoria.id=todo.kategoria") +
           listQuery.filterText;
}

void bindListParams(Query& query, const ListQueryText& listQuery)
{
    for (auto it = listQuery.params.constBegin(); it != listQuery.params.constEnd(); ++it)
        query.setParam(it.key(), it.value());
}

} // namespace

QList<qint64> ListedTodoIds(TDM& dm, const ListQueryText& listQuery)
{
    Query q(dm.DB);
    q.setSql(listedIdsSelection(listQuery) + QStringLiteral(" ORDER BY todo.id"));
    bindListParams(q, listQuery);
    q.open();
    QList<qint64> ids;
    for (; !q.eof(); q.next())
        ids.append(q.valueAt(0).toLongLong());
    q.close();
    return ids;
}

int DeleteListedTodos(TDM& dm, const ListQueryText& listQuery)
{
    Query qtools(dm.DB);
    // The selection becomes a subquery, so the delete removes exactly the rows the list condition
    // picks, with no ordering needed.
    qtools.setSql(QStringLiteral("DELETE FROM todo WHERE id IN (") +
                  listedIdsSelection(listQuery) + u')');
    bindListParams(qtools, listQuery);
    qtools.exec();
    // The count is read before close.
    const int deleted = qtools.rowsAffected();
    qtools.close();
    return deleted;
}
