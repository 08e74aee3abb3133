#pragma once

#include "model/LinkImport.h"

#include <QString>

#include <functional>

// The receiver of zirpa: links, from the command line and from later starts.
// It acts only on a text that begins with the scheme and a colon, and hands
// the link's items to its owner.
class Turi
{
public:
    QString Scheme = QStringLiteral("zirpa");
    // Raised with the items of an accepted link.
    std::function<void(const ParsedLink&)> OnUriCall;

    // True when the text is addressed to this component.
    [[nodiscard]] bool accepts(const QString& text) const;
    // Hands a text over; anything that is not a zirpa: link is ignored.
    void handleText(const QString& text);

    // Makes the desktop hand zirpa: links to Zirpa, through the menu entry
    // zirpa.desktop in the user's applications folder when it is one that
    // takes links; an entry that is missing or takes none is left alone (the
    // install writes it). Failures are ignored.
    void registerScheme() const;
    // The entry registerScheme looks for: <data home>/applications/zirpa.desktop.
    [[nodiscard]] static QString desktopEntryPath();
};
