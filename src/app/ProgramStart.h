#pragma once

#include <QString>

class QApplication;

// The fixed two-language text shown when the diary file is missing; it is shown
// before any language is known and is never translated.
inline constexpr char kMissingDiaryText[] =
    "Database file (zirpa.abs) is missing or cannot be accessed!\n"
    "Az adatbázisfájl (zirpa.abs) hiányzik, vagy nem elérhető!";

// True when zirpa.abs exists in the folder; otherwise shows the error box.
bool CheckDiaryFile(const QString& programFolder);

class TForm1;

// Start step 2: opens the diary, or shows why it cannot be used (locked by
// another process, read-only, not a diary, damaged) in the fixed
// two-language box and returns false. A refused diary is left untouched.
[[nodiscard]] bool OpenDiaryOrExplain(TForm1& form);

// The whole program: the diary check, the single running copy, the hand-off,
// the first copy's start and its event loop. Returns the exit code.
int RunZirpa(QApplication& app);
