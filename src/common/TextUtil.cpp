/*
 * Small text helpers: splitting, hexadecimal and URL decoding, taking file names and programs
 * apart from paths and commands, and checking keys of numeric edit boxes. UrlDecode reads its
 * escapes through HexToInt; the rest stand alone.
 */
#include "common/TextUtil.h"

#include <QStringDecoder>

int SplitText(const QString& separator, const QString& text, QStringList& parts)
{
    // An empty separator would split between every character, so the whole text is kept as the one
    // part instead.
    parts = separator.isEmpty() ? QStringList{text} : text.split(separator, Qt::KeepEmptyParts);
    return int(parts.size());
}

int HexToInt(const QString& text)
{
    QString digits = text.toUpper();
    if (digits.endsWith(u'H'))
        digits.chop(1);
    // More than eight digits do not fit 32 bits and give 0, as does an empty text; "1Fh" becomes
    // "1F" and gives 31.
    if (digits.isEmpty() || digits.size() > 8)
        return 0;
    unsigned value = 0;
    for (const QChar c : digits) {
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        if (digit < 0)
            return 0;
        value = value * 16 + unsigned(digit);
    }
    return int(value);
}

QString UrlDecode(const QString& text)
{
    // Percent-encoded UTF-8 spans several escapes, so the bytes are decoded as a
    // whole; the Latin-1 reading is built beside them for when they are not UTF-8.
    QByteArray utf8Bytes;
    QString latin1;
    utf8Bytes.reserve(text.size());
    latin1.reserve(text.size());
    const qsizetype n = text.size();
    // Where the character at `at` ends. One outside the basic plane is a
    // surrogate pair, which is never cut: a half alone is no character.
    const auto characterEnd = [&text, n](qsizetype at) {
        return at + 1 < n && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate() ? at + 2
                                                                                         : at + 1;
    };
    for (qsizetype i = 0; i < n;) {
        if (text[i] == u'%' && i + 1 < n) {
            const qsizetype second = characterEnd(i + 1);
            if (second < n) {
                const qsizetype end = characterEnd(second);
                // "%C3%A9" adds the bytes C3 and A9, which decode below to "é"; "%E9" alone is not
                // UTF-8 and falls back to the Latin-1 reading "é".
                const int byte = HexToInt(text.mid(i + 1, end - i - 1)) & 0xFF;
                utf8Bytes.append(char(byte));
                latin1 += QChar(byte);
                i = end;
                continue;
            }
        }
        const qsizetype end = characterEnd(i);
        // A plus stands for a blank; any other character goes into both readings unchanged, as its
        // UTF-8 bytes on the byte side.
        const QString literal = text[i] == u'+' ? QStringLiteral(" ") : text.mid(i, end - i);
        utf8Bytes += literal.toUtf8();
        latin1 += literal;
        i = end;
    }

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(utf8Bytes);
    // One invalid byte sequence anywhere sets hasError, and then the whole text is taken in its
    // Latin-1 reading, not only the bad part.
    return utf8.hasError() ? latin1 : decoded;
}

bool IsProgramPath(const QString& path)
{
    return path.contains(u".exe") || path.contains(u".com") || path.contains(u".bat");
}

QString ShortFileName(const QString& path)
{
    QString name = path;
    name.remove(u'"');
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    return slash >= 0 ? name.mid(slash + 1) : name;
}

ProgramCommand SplitProgramCommand(const QString& command)
{
    for (const char* extension : {".exe", ".com", ".bat"}) {
        const qsizetype at = command.indexOf(QLatin1StringView(extension));
        if (at < 0)
            continue;
        // The blank is searched for right after the four-character extension. Trying ".exe" first
        // means "a.com b.exe c" splits into "a.com b.exe" and "c".
        const qsizetype blank = command.indexOf(u' ', at + 4);
        if (blank < 0)
            return {command, {}};
        return {command.left(blank), command.mid(blank + 1)};
    }
    return {command, {}};
}

bool IsDigitKey(QChar key)
{
    // QChar(8) is backspace.
    return (key >= u'0' && key <= u'9') || key == QChar(8);
}
