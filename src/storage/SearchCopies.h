#pragma once

#include <QString>
#include <QStringList>

class Database;

// The list's text filters search upper-case copies of every to-do's
// description and clerk (table todo_search), not the texts themselves: the
// Unicode-aware UPPER costs a conversion per row and per refresh otherwise.
// Triggers on todo keep the copies, so no writer of the diary can leave them
// behind. A new diary gets both from data/schema.sql.

// Gives an open diary that lacks them (one made before the copies existed)
// the table and the triggers the script defines, and copies the texts of the
// rows it already has, all in one transaction; the copies are made afresh
// whenever a trigger was missing. Returns what was added ("todo_search",
// "trgTodoSearchInsert"); nothing is written when nothing is missing, so it
// may run at every opening. Errors are raised and leave the diary as it was.
QStringList AddMissingSearchCopies(Database& database, const QString& script);

// The table of the copies: id, leiras and ugyintezo, the texts in upper case.
inline constexpr char kSearchCopyTable[] = "todo_search";
