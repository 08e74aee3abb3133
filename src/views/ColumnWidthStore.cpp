/*
 * Keeps hand-set column widths in one INI group per grid, inside view.ini in the given folder.
 * Each call opens the file anew, so load and save share no state beyond the file itself.
 */
#include "views/ColumnWidthStore.h"

#include <QDir>
#include <QSettings>

namespace {

// Narrower than a letter or wider than a screen: not a width anybody chose.
constexpr int kMinStoredWidth = 8;
constexpr int kMaxStoredWidth = 4000;

} // namespace

ColumnWidthStore::ColumnWidthStore(QString folder, QString grid)
    : m_folder(std::move(folder)), m_grid(std::move(grid))
{
}

QString ColumnWidthStore::fileName() const
{
    return QDir(m_folder).filePath(QStringLiteral("view.ini"));
}

QHash<QString, int> ColumnWidthStore::load() const
{
    QHash<QString, int> widths;
    QSettings file(fileName(), QSettings::IniFormat);
    file.beginGroup(m_grid);
    for (const QString& column : file.childKeys()) {
        bool ok = false;
        const int width = file.value(column).toInt(&ok);
        // A value that is not a number, or that lies outside 8..4000 (for example 5 or 5000), is
        // left out of the result.
        if (ok && width >= kMinStoredWidth && width <= kMaxStoredWidth)
            widths.insert(column, width);
    }
    return widths;
}

void ColumnWidthStore::save(const QString& column, int width) const
{
    QSettings file(fileName(), QSettings::IniFormat);
    file.beginGroup(m_grid);
    // Unlike load, save does no range check. QSettings writes the value out when `file` is
    // destroyed at the end of this call.
    file.setValue(column, width);
}
