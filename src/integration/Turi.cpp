#include "integration/Turi.h"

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
