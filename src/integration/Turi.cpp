#include "integration/Turi.h"

#include "common/ui/Launcher.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

bool Turi::accepts(const QString& text) const
{
    return text.startsWith(Scheme + u':');
}

void Turi::handleText(const QString& text)
{
    if (!accepts(text) || !OnUriCall)
        return;
    if (const std::optional<ParsedLink> link = ParseZirpaLink(text))
        OnUriCall(*link);
}

QString Turi::desktopEntryPath()
{
    const QString applications =
        QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    return applications.isEmpty() ? QString()
                                  : QDir(applications).filePath(QStringLiteral("zirpa.desktop"));
}

void Turi::registerScheme() const
{
    QFile entry(desktopEntryPath());
    if (!entry.open(QIODevice::ReadOnly))
        return;
    // Read no more than a desktop entry can sensibly be.
    const QByteArray text = entry.read(64 * 1024);
    if (!text.contains("x-scheme-handler/" + Scheme.toUtf8()) || !text.contains("%u"))
        return;
    CurrentLauncher().startDetached(
        QStringLiteral("xdg-mime"),
        {QStringLiteral("default"), QStringLiteral("zirpa.desktop"),
         QStringLiteral("x-scheme-handler/") + Scheme});
}
