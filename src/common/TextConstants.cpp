/*
 * Looks up named texts, first in the current language's file and then in the built-in Hungarian
 * table, and fills the #x, #y, #z and #a placeholders of the result.
 */
#include "common/TextConstants.h"

#include "common/BuiltinTexts.h"
#include "common/Languages.h"

#include <algorithm>
#include <cstring>

namespace {

int compareNoCase(QStringView a, const char* b)
{
    return a.compare(QLatin1StringView(b, qsizetype(std::strlen(b))), Qt::CaseInsensitive);
}

} // namespace

std::optional<QString> BuiltinConstantText(QStringView name)
{
    const auto table = BuiltinTexts();
    // lower_bound needs the table sorted by name with letter case ignored; the comparator tells
    // whether an entry comes before the key.
    const auto it = std::lower_bound(table.begin(), table.end(), name,
                                     [](const BuiltinText& entry, QStringView key) {
                                         return compareNoCase(key, entry.name) > 0;
                                     });
    // lower_bound finds only the first entry not before the name, so an exact case-insensitive
    // match is checked here.
    if (it == table.end() || compareNoCase(name, it->name) != 0)
        return std::nullopt;
    return QString::fromUtf8(it->text);
}

QString FillPlaceholders(QString text, const QStringList& values)
{
    static const char* const kPlaceholders[] = {"#x", "#y", "#z", "#a"};
    for (int i = 0; i < 4; ++i)
        text.replace(QLatin1StringView(kPlaceholders[i]),
                     i < values.size() ? values[i] : QString());
    return text;
}

QString ConstTextOr(QStringView name, const QString& defaultText, const QStringList& values)
{
    std::optional<QString> text = Languages::instance().translatedConstant(name);
    if (!text)
        text = BuiltinConstantText(name);
    return FillPlaceholders(text.value_or(defaultText), values);
}

QString ConstText(QStringView name, const QStringList& values)
{
    return ConstTextOr(name, QString(), values);
}
