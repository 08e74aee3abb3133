#pragma once

#include <QString>

#include <functional>

class TDM;

// The language a defaults.ini beside the program asks for: the code after the
// last "LID=" line's first four characters; 0 when the file names none.
[[nodiscard]] int LanguageOfDefaultsFile(const QString& fileName);

// Fills a new diary once: the language of defaults.ini (when setting lang is
// still 0; the file is deleted afterwards and applyLanguage called), the six
// categories with their pictures and the eight example to-dos in the current
// language, and reg_dl = true, all in one transaction.
void CreateFirstStartData(TDM& dm, const QString& programFolder,
                          const std::function<void()>& applyLanguage);
