#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

class TDM;

// Appends a to-do row from field/value pairs; returns its id.
qint64 AddTodo(TDM& dm, const QVariantMap& fields);
// One field of a to-do row; null when the row or the value is missing.
[[nodiscard]] QVariant TodoField(TDM& dm, qint64 id, const QString& field);
