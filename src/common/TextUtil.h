#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Splits at every occurrence of the separator; returns the number of parts.
// No separator gives the text itself, an empty text one empty part, a trailing
// separator an empty last part.
int SplitText(const QString& separator, const QString& text, QStringList& parts);

// "%hh" becomes the byte hh and "+" a blank. The decoded bytes are read as
// UTF-8 where they form UTF-8, otherwise as Latin-1. A "%" without two
// following characters is copied as it is; a character outside the basic plane
// counts as one and is never cut in half.
[[nodiscard]] QString UrlDecode(const QString& text);

// Hexadecimal digits, upper or lower case, with one optional trailing "H";
// anything else gives 0.
[[nodiscard]] int HexToInt(const QString& text);

// True when the path mentions ".exe", ".com" or ".bat" (case-sensitive).
[[nodiscard]] bool IsProgramPath(const QString& path);

// The file-name part of a path, double quotes removed.
[[nodiscard]] QString ShortFileName(const QString& path);

// A command text split into the file to open and its parameters: the split
// point is the first blank after ".exe", else ".com", else ".bat".
struct ProgramCommand
{
    QString file;
    QString parameters;
};
[[nodiscard]] ProgramCommand SplitProgramCommand(const QString& command);

// Keys a numeric edit box lets through: digits and backspace.
[[nodiscard]] bool IsDigitKey(QChar key);

[[nodiscard]] constexpr int RgbColor(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}
