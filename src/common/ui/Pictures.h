#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, compiled into the executable from data/pictures.
namespace Pictures {

inline constexpr int kCategoryCount = 167;
inline constexpr int kSmallCount = 17;
// Indices of the small pictures (ILuse) the views and their menu draw.
inline constexpr int kModify = 2;
inline constexpr int kDelete = 3;
inline constexpr int kRecurring = 6;
inline constexpr int kBell = 7;
inline constexpr int kNewEvent = 11;
inline constexpr int kEditText = 13;
inline constexpr int kTimeScale = 14;
inline constexpr int kMarkDone = 15;
inline constexpr int kMarkNotDone = 16;

// Category picture i (ILkatkep) at 16 x 16 logical pixels; null for an index out of range.
[[nodiscard]] QPixmap category(int index);
[[nodiscard]] QIcon categoryIcon(int index);
// Small picture i (ILuse), 16 x 16.
[[nodiscard]] QPixmap small(int index);
// The flag shown beside a language in the settings dialog: Hungarian (1038),
// English (1033) and German (1031); null for any other locale identifier.
[[nodiscard]] QPixmap flag(int lcid);
// The red exclamation mark of a very important to-do (Ifelkialto), 6 x 16.
[[nodiscard]] QPixmap exclamation();
// A button picture by name ("uj", "modosit", "torol", ...).
[[nodiscard]] QIcon button(const QString& name);
[[nodiscard]] QIcon programIcon();

} // namespace Pictures
