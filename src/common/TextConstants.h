#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Named texts of the program. The current language's text wins; a name that the
// language does not translate falls back to the built-in Hungarian text.

// The built-in Hungarian text of a name (letter case of the name ignored).
[[nodiscard]] std::optional<QString> BuiltinConstantText(QStringView name);

// Replaces #x, #y, #z and #a by the first to fourth value; a missing value
// replaces its placeholder by nothing.
[[nodiscard]] QString FillPlaceholders(QString text, const QStringList& values);

// The text of a constant in the current language with its placeholders filled;
// an unknown name gives an empty text.
[[nodiscard]] QString ConstText(QStringView name, const QStringList& values = {});

// As ConstText, but an unknown name gives defaultText (placeholders filled too).
[[nodiscard]] QString ConstTextOr(QStringView name, const QString& defaultText,
                                  const QStringList& values = {});
