#pragma once

#include <QString>

// The program's three message boxes and its yes/no question, through the
// current prompter.
void ShowErrorBox(const QString& text);
void ShowWarningBox(const QString& text);
void ShowInfoBox(const QString& text);
[[nodiscard]] bool AskYesNo(const QString& question);
