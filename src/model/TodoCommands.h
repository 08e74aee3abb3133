#pragma once

#include "model/ListQuery.h"

#include <QList>

class TDM;

// Deletes one to-do; false when it no longer exists.
bool DeleteTodo(TDM& dm, qint64 id);

// Deletes exactly the to-dos the list shows under the query's filters (every
// to-do when no filter applies); returns how many went.
int DeleteListedTodos(TDM& dm, const ListQueryText& listQuery);

// The ids of exactly the to-dos the list shows under the query's filters, in
// id order.
[[nodiscard]] QList<qint64> ListedTodoIds(TDM& dm, const ListQueryText& listQuery);
