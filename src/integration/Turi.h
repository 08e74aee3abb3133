#pragma once

#include <QString>

// The receiver of zirpa: addresses, from the command line and from later
// starts. It acts only on a text that begins with the scheme and a colon.
class Turi
{
public:
    QString Scheme = QStringLiteral("zirpa");

    // True when the text is addressed to this component.
    [[nodiscard]] bool accepts(const QString& text) const;
    // Hands a text over; anything that is not a zirpa: address is ignored.
    void handleText(const QString& text);
};
