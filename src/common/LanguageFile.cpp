#include "common/LanguageFile.h"

#include <QFile>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString unescapeText(const QString& raw)
{
    QString text;
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == u'\\' && i + 1 < raw.size()) {
            const QChar next = raw[i + 1];
            if (next == u'n') {
                text += u'\n';
                ++i;
                continue;
            }
            if (next == u'\\') {
                text += u'\\';
                ++i;
                continue;
            }
        }
        text += raw[i];
    }
    return text;
}

} // namespace

std::optional<LanguageFile> ParseLanguageText(const QByteArray& bytes, const QString& path)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString content = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);

    LanguageFile file;
    file.path = path;
    bool haveLangId = false;
    QString section;
    const QStringList lines = content.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';'))
            continue;
        if (trimmed.startsWith(u'[')) {
            if (!trimmed.endsWith(u']') || trimmed.size() < 3)
                return std::nullopt;
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            return std::nullopt;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1);
        if (key.isEmpty())
            return std::nullopt;
        if (section.isEmpty()) {
            if (key.compare(u"LANGID", Qt::CaseInsensitive) == 0) {
                bool ok = false;
                file.lcid = value.trimmed().toInt(&ok);
                if (!ok || file.lcid <= 0)
                    return std::nullopt;
                haveLangId = true;
            }
            // Other header keys (a language name, an author) are not needed.
        } else if (section == u"$CONSTANTS") {
            file.constants.insert(key.toLower(), unescapeText(value));
        } else {
            file.windows[section].insert(key, unescapeText(value));
        }
    }
    if (!haveLangId)
        return std::nullopt;
    return file;
}

std::optional<LanguageFile> ReadLanguageFile(const QString& path)
{
    // Only a regular file of sensible size is read: a *.lng that is a link to a
    // device would fill the memory, a named pipe would block the start for good.
    // The file is opened without blocking and checked on the open descriptor, so
    // nothing can be swapped in between the check and the read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxLanguageFileBytes) {
        ::close(fd);
        return std::nullopt;
    }
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // The file may have grown since the check: one byte more than the limit
    // tells.
    const QByteArray bytes = f.read(kMaxLanguageFileBytes + 1);
    if (f.error() != QFileDevice::NoError || bytes.size() > kMaxLanguageFileBytes)
        return std::nullopt;
    return ParseLanguageText(bytes, path);
}
