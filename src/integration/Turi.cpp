#include "integration/Turi.h"

bool Turi::accepts(const QString& text) const
{
    return text.startsWith(Scheme + u':');
}

void Turi::handleText(const QString& text)
{
    if (!accepts(text))
        return;
    // The import of the to-do the address describes is not built yet.
}
