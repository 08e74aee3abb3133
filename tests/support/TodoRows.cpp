#include "support/TodoRows.h"

#include "storage/Query.h"
#include "storage/TDM.h"

qint64 AddTodo(TDM& dm, const QVariantMap& fields)
{
    dm.Ttodo.open();
    dm.Ttodo.append();
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        dm.Ttodo.setValue(it.key(), it.value());
    dm.Ttodo.post();
    const qint64 id = dm.Ttodo.lastInsertId();
    dm.Ttodo.close();
    return id;
}

QVariant TodoField(TDM& dm, qint64 id, const QString& field)
{
    // The field name comes from the test itself; the cursor checks it against the table.
    dm.Ttodo.open();
    QVariant value;
    if (dm.Ttodo.locate(QStringLiteral("id"), id))
        value = dm.Ttodo.value(field);
    dm.Ttodo.close();
    return value;
}
