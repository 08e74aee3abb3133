#pragma once

#include <QString>

class QAbstractButton;

// Help pages are HTML files in the program folder, one per language, opened in
// the user's browser; a context number opens the page at #topic-<number>. When
// no browser takes the page, an error box says so.

// The help page to use, or an empty text after an error box when none exists.
[[nodiscard]] QString HelpFileName();
void ShowHelp();
void ShowHelpTopic(int contextNumber);
// The pages open in the user's own browser, which the program does not own.
void CloseAllHelp();
// For F1: marks the key handled and presses the window's help button when visible.
void HandleHelpKey(int key, bool& handled, QAbstractButton* helpButton);
