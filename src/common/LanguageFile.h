#pragma once

#include <QHash>
#include <QString>

#include <optional>

// One parsed *.lng file: UTF-8, a LANGID= line, a [$CONSTANTS] section of
// Name=Text and one section per window of Control.Property=Text. Lines that
// start with ';' are comments; "\n" in a text is a line break.
struct LanguageFile
{
    int lcid = 0;
    QString path;
    // Constant names are kept in lower case: constants are looked up without
    // regard to letter case.
    QHash<QString, QString> constants;
    // window section -> "Control.Property" -> text
    QHash<QString, QHash<QString, QString>> windows;
};

// The largest language file read; the shipped ones are a few dozen kilobytes.
inline constexpr qint64 kMaxLanguageFileBytes = 1024 * 1024;

// Reads a language file; a file that is unreadable, no regular file (after
// following links), larger than kMaxLanguageFileBytes, not UTF-8, without a
// valid LANGID or with a line that is neither a comment, a section nor Key=Text
// gives nothing, and its language is not offered.
[[nodiscard]] std::optional<LanguageFile> ReadLanguageFile(const QString& path);
[[nodiscard]] std::optional<LanguageFile> ParseLanguageText(const QByteArray& bytes,
                                                            const QString& path = {});
