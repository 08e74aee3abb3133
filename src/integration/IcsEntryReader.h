#pragma once

#include "integration/IcsReader.h"

struct icalcomponent_impl;
class IcsTimeZones;

// One VEVENT or VTODO in Zirpa's terms. Zirpa's own entries (X-ZIRPA-KIND
// and the other X- properties that still agree with the standard ones) come
// back exactly as they were written; other programs' entries take the
// nearest form, and the entry's notes list what they lose on the way.
[[nodiscard]] IcsEntry ReadIcsEntry(icalcomponent_impl* component, IcsTimeZones& zones);
