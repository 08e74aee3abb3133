#include "common/TextUtil.h"

#include <QStringDecoder>
#include <QVector>

int SplitText(const QString& separator, const QString& text, QStringList& parts)
{
    parts = separator.isEmpty() ? QStringList{text} : text.split(separator, Qt::KeepEmptyParts);
    return int(parts.size());
}

int HexToInt(const QString& text)
{
    QString digits = text.toUpper();
    if (digits.endsWith(u'H'))
        digits.chop(1);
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
    // A piece is either a decoded byte (code >= 0) or a character copied as it is.
    struct Piece
    {
        int byte;
        QChar literal;
    };
    QVector<Piece> pieces;
    pieces.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'%' && i + 2 < n) {
            pieces.push_back({HexToInt(text.mid(i + 1, 2)) & 0xFF, {}});
            i += 2;
        } else {
            pieces.push_back({-1, c == u'+' ? QChar(u' ') : c});
        }
    }

    // Percent-encoded UTF-8 spans several escapes, so decode the bytes as a whole.
    QByteArray utf8Bytes;
    for (const Piece& p : pieces) {
        if (p.byte >= 0)
            utf8Bytes.append(char(p.byte));
        else
            utf8Bytes.append(QString(p.literal).toUtf8());
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(utf8Bytes);
    if (!utf8.hasError())
        return decoded;

    QString latin1;
    latin1.reserve(pieces.size());
    for (const Piece& p : pieces)
        latin1 += p.byte >= 0 ? QChar(p.byte) : p.literal;
    return latin1;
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
        const qsizetype blank = command.indexOf(u' ', at + 4);
        if (blank < 0)
            return {command, {}};
        return {command.left(blank), command.mid(blank + 1)};
    }
    return {command, {}};
}

bool IsDigitKey(QChar key)
{
    return (key >= u'0' && key <= u'9') || key == QChar(8);
}
