/*
 * Reads and changes the rows of table kategoria through dm.DB, each function with a Query of its
 * own. The list order is the ord column alone: SaveCategory appends after the largest ord, and
 * MoveCategory reorders by swapping the ord values of two neighbours as ListCategories returns
 * them.
 */
#include "model/Categories.h"

#include "common/FieldValues.h"
#include "storage/Query.h"
#include "storage/TDM.h"
#include "storage/Transaction.h"

namespace {

// Gives the fallback for a null value or one that does not read as a whole number, so an
// unreadable id or ord counts as -1 in the list.
qint64 idOr(const QVariant& value, qint64 fallback)
{
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    return value.isNull() || !ok ? fallback : id;
}

} // namespace

QVector<Category> ListCategories(TDM& dm)
{
    QVector<Category> out;
    Query q(dm.DB);
    q.setSql(QStringLiteral("SELECT id, nev, kep, ord FROM kategoria ORDER BY ord"));
    for (q.open(); !q.eof(); q.next()) {
        Category c;
        c.id = idOr(q.value(QStringLiteral("id")), -1);
        c.nev = q.value(QStringLiteral("nev")).toString();
        c.kep = OptionalInt(q.value(QStringLiteral("kep")));
        c.ord = idOr(q.value(QStringLiteral("ord")), -1);
        out.append(c);
    }
    return out;
}

bool CategoryNameTaken(TDM& dm, const QString& name, qint64 exceptId)
{
    Query q(dm.DB);
    // Passing -1 as exceptId, as for a category not yet saved, compares the name with every row
    // whose id is not -1.
    q.setSql(QStringLiteral("SELECT COUNT(*) AS c FROM kategoria WHERE nev=:knev AND id<>:id"));
    q.setParam(QStringLiteral("knev"), name);
    q.setParam(QStringLiteral("id"), exceptId);
    q.open();
    return q.value(QStringLiteral("c")).toInt() > 0;
}

qint64 SaveCategory(TDM& dm, qint64 id, const QString& name, std::optional<int> kep)
{
    const QVariant picture = kep ? QVariant(*kep) : QVariant();
    Query q(dm.DB);
    // A non-negative id updates that row even when it no longer exists, and the same id is
    // returned.
    if (id >= 0) {
        q.setSql(QStringLiteral("UPDATE kategoria SET nev=:nev, kep=:kep WHERE id=:id"));
        q.setParam(QStringLiteral("id"), id);
    } else {
        // The new one comes last: after the largest sort key, 1 in an empty table.
        q.setSql(QStringLiteral("INSERT INTO kategoria (nev, kep, ord) VALUES (:nev, :kep, "
                                "(SELECT IFNULL(MAX(ord), 0) + 1 FROM kategoria))"));
    }
    q.setParam(QStringLiteral("nev"), name);
    q.setParam(QStringLiteral("kep"), picture);
    q.exec();
    return id >= 0 ? id : q.lastInsertId();
}

void DeleteCategory(TDM& dm, qint64 id)
{
    Transaction transaction(dm.DB);
    Query q(dm.DB);
    q.setSql(QStringLiteral("DELETE FROM kategoria WHERE id=:id"));
    q.setParam(QStringLiteral("id"), id);
    q.exec();
    // Without this step to-dos would keep the id of a category that is gone; both statements are
    // committed together.
    q.setSql(QStringLiteral("UPDATE todo SET kategoria=NULL WHERE kategoria=:id"));
    q.setParam(QStringLiteral("id"), id);
    q.exec();
    transaction.commit();
}

bool MoveCategory(TDM& dm, qint64 id, bool up)
{
    const QVector<Category> list = ListCategories(dm);
    int at = -1;
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].id == id)
            at = i;
    }
    // Example: with ords 1, 2, 3 and the category at index 2 moving up, other is 1; the row at
    // index 1 then takes ord 3 and the one at index 2 takes ord 2.
    const int other = up ? at - 1 : at + 1;
    if (at < 0 || other < 0 || other >= list.size())
        return false;
    Transaction transaction(dm.DB);
    Query q(dm.DB);
    q.setSql(QStringLiteral("UPDATE kategoria SET ord=:ord WHERE id=:id"));
    q.setParam(QStringLiteral("ord"), list[at].ord);
    q.setParam(QStringLiteral("id"), list[other].id);
    q.exec();
    q.setParam(QStringLiteral("ord"), list[other].ord);
    q.setParam(QStringLiteral("id"), list[at].id);
    q.exec();
    transaction.commit();
    return true;
}
