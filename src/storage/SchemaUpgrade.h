#pragma once

#include <functional>

class TDM;

// The version of the diary's contents this program writes: "2.20".
inline constexpr int kDiaryVersion = 220;

// Brings a diary last used by an older version up to date: the fields,
// indexes and settings rows added since, then whatever else data/schema.sql
// has and the diary lacks (TDM::completeSchema). Each version step runs in its own
// transaction and only adds what is missing, so a step cut short by a crash is
// simply done again at the next start. notifyConversion is called before each
// step that may take long. Errors are raised; the failing step leaves nothing.
void UpgradeDiarySchema(TDM& dm, int fromVersion, const std::function<void()>& notifyConversion);
