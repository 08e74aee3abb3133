#pragma once

#include "model/TodoRecord.h"

#include <QString>
#include <QVector>

#include <optional>

class TDM;

// A name=value item of a zirpa: link; an item without "=" has an empty name.
struct LinkItem
{
    QString name;
    QString value;
};

// The items of a zirpa: link, after the link's normalisation (its prefix,
// a closing "/" and ".html" taken off, quotes dropped, "&" and blanks made
// separators, %-escapes decoded by UrlDecode). Nothing for a text that is not
// a zirpa: link (the scheme is case-sensitive).
struct ParsedLink
{
    QVector<LinkItem> items;
};
[[nodiscard]] std::optional<ParsedLink> ParseZirpaLink(const QString& text);

// The value of the first item of that name, names compared without case;
// empty when there is none.
[[nodiscard]] QString LinkValue(const QVector<LinkItem>& items, const QString& name);

// The to-do a link describes, or nothing when the link is of a wrong format:
// an unknown name, a value too long or of the wrong form, an alert without a
// date, a date the calendar does not have.
struct LinkTodo
{
    TodoRecord todo;     // without its category, creation and completion moments
    QString category;    // looked up by name at the import; empty for none
    bool done = false;   // status "done": completed at the moment of the import
};
[[nodiscard]] std::optional<LinkTodo> ReadLinkTodo(const QVector<LinkItem>& items);
// The same without the alert moment (alert_next), which needs the alert rules:
// what the link alone says.
[[nodiscard]] std::optional<LinkTodo> ReadLinkFields(const QVector<LinkItem>& items);

enum class LinkImportOutcome { Imported, Duplicate };

// Appends the to-do in one transaction, unless a to-do with its non-empty uid
// is already stored: its category by exact name, created (and, when done,
// completed) now, its first alert computed from its dates.
LinkImportOutcome ImportLinkTodo(TDM& dm, const LinkTodo& link, qint64* importedId = nullptr);
