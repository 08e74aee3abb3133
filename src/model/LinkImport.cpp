/*
 * Turns a parsed link into a stored to-do. ReadLinkTodo adds the first alert moment to what
 * ReadLinkFields read. ImportLinkTodo then checks the uid, stamps the creation and completion
 * moments, resolves the category name to an id and appends the row, all within one transaction.
 */
#include "model/LinkImport.h"

#include "common/Clock.h"
#include "model/Alerts.h"
#include "storage/Query.h"
#include "storage/ScopedOpen.h"
#include "storage/TDM.h"
#include "storage/Transaction.h"

std::optional<LinkTodo> ReadLinkTodo(const QVector<LinkItem>& items)
{
    std::optional<LinkTodo> link = ReadLinkFields(items);
    if (link) {
        TodoRecord& r = link->todo;
        // Computed only for a link that read without error; a link of a wrong format stays
        // nothing.
        r.alert_next = ComputeAlertNext(r.kindValue(), r.datum_tol, r.ido_tol, r.datum_ig,
                                        r.alert_tip, r.alert_elotte, r.alert_nappalelotte,
                                        r.alert_ido);
    }
    return link;
}

LinkImportOutcome ImportLinkTodo(TDM& dm, const LinkTodo& link, qint64* importedId)
{
    Transaction transaction(dm.DB);
    const QString uid = link.todo.uid.value_or(QString());
    // The duplicate check and the append share the transaction, and the Duplicate return leaves
    // before commit is called.
    if (!uid.isEmpty()) {
        Query q(dm.DB);
        q.setSql(QStringLiteral("SELECT COUNT(*) AS c FROM todo WHERE uid=:uid"));
        q.setParam(QStringLiteral("uid"), uid);
        q.open();
        if (q.value(QStringLiteral("c")).toInt() > 0)
            return LinkImportOutcome::Duplicate;
    }
    TodoRecord r = link.todo;
    r.letrehozva = Now();
    if (link.done)
        r.elintezve = Now();
    if (!link.category.isEmpty()) {
        Query q(dm.DB);
        q.setSql(QStringLiteral("SELECT id FROM kategoria WHERE nev=:nev"));
        q.setParam(QStringLiteral("nev"), link.category);
        q.open();
        // A name with no stored category leaves kategoria as the link's record had it.
        if (!q.eof())
            r.kategoria = q.value(QStringLiteral("id")).toLongLong();
    }
    TableCursor& t = dm.Ttodo;
    const ScopedOpen open(t);
    t.append();
    WriteTodoRecord(t, r);
    t.post();
    // Read right after post, before the transaction is committed.
    if (importedId)
        *importedId = t.lastInsertId();
    transaction.commit();
    return LinkImportOutcome::Imported;
}
