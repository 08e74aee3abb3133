#pragma once

#include <QString>
#include <QVector>

#include <optional>

class TDM;

// One row of table kategoria.
struct Category
{
    qint64 id = -1;
    QString nev;
    std::optional<int> kep; // index into the category pictures; none when null
    qint64 ord = -1;        // an unreadable one counts as -1
};

// Every category in list order (ord).
[[nodiscard]] QVector<Category> ListCategories(TDM& dm);

// Whether a category other than exceptId has the name.
[[nodiscard]] bool CategoryNameTaken(TDM& dm, const QString& name, qint64 exceptId);

// Writes the name and picture of the category with the id, or appends a new
// one at the end of the list (-1). Returns its id.
qint64 SaveCategory(TDM& dm, qint64 id, const QString& name, std::optional<int> kep);

// Deletes the category; its to-dos stay, without a category. One transaction.
void DeleteCategory(TDM& dm, qint64 id);

// Swaps the category's place in the list with the one before (up) or after
// it; false, changing nothing, at that end of the list or for no such category.
bool MoveCategory(TDM& dm, qint64 id, bool up);
