#pragma once

#include <QByteArray>
#include <QString>

class TempProgramFolder;

// The bytes of a diary file with the first page of one table's b-tree
// overwritten with garbage; empty when the table's page cannot be found.
[[nodiscard]] QByteArray WithPageDamaged(const QString& diaryFile, const QString& table);

// Leaves the folder and its zirpa.abs readable, but not writable, by other
// users: root writes any file, so only another user sees them read-only.
[[nodiscard]] bool MakeDiaryReadOnlyForOthers(const TempProgramFolder& folder);

// Opens the folder's diary in a child process, as the user "nobody" when
// asked (needs root), and gives back "opened", the error message, or
// "setuid failed".
[[nodiscard]] QString OpenDiaryInChild(const QString& folder, bool asNobody);
