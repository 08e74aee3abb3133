/*
 * Cuts the program's small pictures out of horizontal strips compiled into the resources,
 * preferring the double-size strip drawn at device pixel ratio 2, and builds icons from per-size
 * files. Category, small and flag pictures share one cache keyed by strip and cell index.
 */
#include "common/ui/Pictures.h"

#include <QHash>

namespace Pictures {

namespace {

// Cuts cell i out of a 16 px strip and its 32 px twin, for sharp high-DPI
// drawing. Each cell is cut once: the list draws these for every visible row.
QPixmap cell(const QString& strip16, const QString& strip32, int index, int count)
{
    if (index < 0 || index >= count)
        return {};
    // The cache lives for the whole run; a cell whose strips both failed to load is cached as a
    // null pixmap too.
    static QHash<QString, QPixmap> cells;
    const QString key = strip16 + u'#' + QString::number(index);
    const auto cached = cells.constFind(key);
    if (cached != cells.constEnd())
        return *cached;
    QPixmap picture;
    const QPixmap big(strip32);
    if (!big.isNull()) {
        // Cell 5 of the big strip starts at x = 160; ratio 2 makes the 32 px copy draw as 16
        // logical pixels.
        picture = big.copy(index * 32, 0, 32, 32);
        picture.setDevicePixelRatio(2.0);
    } else {
        picture = QPixmap(strip16).copy(index * 16, 0, 16, 16);
    }
    cells.insert(key, picture);
    return picture;
}

} // namespace

QPixmap category(int index)
{
    return cell(QStringLiteral(":/pictures/katkep16.png"),
                QStringLiteral(":/pictures/katkep32.png"), index, kCategoryCount);
}

QIcon categoryIcon(int index)
{
    return QIcon(category(index));
}

QPixmap small(int index)
{
    return cell(QStringLiteral(":/pictures/iluse16.png"), QStringLiteral(":/pictures/iluse32.png"),
                index, kSmallCount);
}

QPixmap flag(int lcid)
{
    // An unknown identifier gives -1 and a null pixmap before the cache is touched.
    const int index = lcid == 1038 ? 0 : lcid == 1033 ? 1 : lcid == 1031 ? 2 : -1;
    if (index < 0)
        return {};
    return cell(QStringLiteral(":/pictures/flags16.png"), QStringLiteral(":/pictures/flags32.png"),
                index, 3);
}

QPixmap exclamation()
{
    QPixmap picture(QStringLiteral(":/pictures/felkialto12.png"));
    // Without the double-size file, the plain one is returned at ratio 1.
    if (picture.isNull())
        return QPixmap(QStringLiteral(":/pictures/felkialto.png"));
    picture.setDevicePixelRatio(2.0);
    return picture;
}

QIcon button(const QString& name)
{
    QIcon icon;
    const QString base = QStringLiteral(":/pictures/") + name;
    icon.addFile(base + QStringLiteral("24.png"), QSize(24, 24));
    icon.addFile(base + QStringLiteral("48.png"), QSize(48, 48));
    return icon;
}

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/pictures/zirpa%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace Pictures
