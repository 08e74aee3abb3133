#pragma once

#include <QtGlobal>

class QComboBox;
class TDM;

// A category picture combo: item 0 "- nincs megadva -" without a picture, then
// every category in list order with its picture; each item carries its
// category's id. Selects the category with the id, or item 0 when none has it.
// A diary that cannot be read leaves the list with what it could read.
void FillCategoryCombo(QComboBox* combo, TDM& dm, qint64 selectId);

// The id of the selected category; -1 for item 0, or for none.
[[nodiscard]] qint64 SelectedCategoryId(const QComboBox* combo);
