/*
 * Holds the one table of setting definitions, one row per SettingKey in enum order, so
 * DefinitionOf finds a key's row by indexing with the key's numeric value. Two static_asserts
 * check at compile time that position i holds key i and that the table has exactly one row per key
 * up to reg_dl. The other functions read names and types from the same rows or search them by
 * name.
 */
#include "storage/SettingKey.h"

#include <array>
#include <cstddef>

namespace {

using enum SettingKey;
using T = SettingType;

// Each name is the setup.nev text of the row. Only the two category settings carry a fallback.
constexpr std::array kSettings = {
    SettingDefinition{autorun, u"autorun", T::Logical, {}},
    SettingDefinition{frissit_inditaskor, u"frissit_inditaskor", T::Logical, {}},
    SettingDefinition{frissit_cim, u"frissit_cim", T::String, {}},
    SettingDefinition{hangok, u"hangok", T::Logical, {}},
    SettingDefinition{kilepes_kerdes, u"kilepes_kerdes", T::Logical, {}},
    SettingDefinition{csak_lekicsinyites, u"csak_lekicsinyites", T::Logical, {}},
    SettingDefinition{hint, u"hint", T::Logical, {}},
    SettingDefinition{statusbar, u"statusbar", T::Logical, {}},
    SettingDefinition{applog, u"applog", T::Logical, {}},
    // An unreadable default category is "none": -1 matches no category.
    SettingDefinition{nevnap_kategoria, u"nevnap_kategoria", T::Integer, -1},
    SettingDefinition{futtatas_kategoria, u"futtatas_kategoria", T::Integer, -1},
    SettingDefinition{munkaido_start, u"munkaido_start", T::Integer, {}},
    SettingDefinition{munkaido_end, u"munkaido_end", T::Integer, {}},
    SettingDefinition{nezet_inditas, u"nezet_inditas", T::Integer, {}},
    SettingDefinition{mutat_barmikor, u"mutat_barmikor", T::Logical, {}},
    SettingDefinition{mutat_alert_heti, u"mutat_alert_heti", T::Logical, {}},
    SettingDefinition{asztali_ertesites, u"asztali_ertesites", T::Logical, {}},
    SettingDefinition{elmaradt_osszesito, u"elmaradt_osszesito", T::Logical, {}},
    SettingDefinition{unnepnapok, u"unnepnapok", T::Logical, {}},
    SettingDefinition{lang, u"lang", T::Integer, {}},
    SettingDefinition{reg_ver, u"reg_ver", T::Integer, {}},
    SettingDefinition{reg_dl, u"reg_dl", T::Logical, {}},
};

// DefinitionOf indexes the table by the key's value.
constexpr bool inKeyOrder()
{
    // For example, if hint were listed before csak_lekicsinyites, index 5 would hold key 6 and the
    // check would fail.
    for (std::size_t i = 0; i < kSettings.size(); ++i) {
        if (static_cast<std::size_t>(kSettings[i].key) != i)
            return false;
    }
    return true;
}
static_assert(inKeyOrder(), "kSettings must list every SettingKey once, in enum order");
// Together with the order check, this makes the table exactly reg_dl + 1 rows long, currently 22.
static_assert(kSettings.size() == static_cast<std::size_t>(reg_dl) + 1,
              "every SettingKey needs a row in kSettings");

} // namespace

const SettingDefinition& DefinitionOf(SettingKey key)
{
    // No range check is made here; the asserts above make every enumerator a valid index.
    return kSettings[static_cast<std::size_t>(key)];
}

QStringView SettingName(SettingKey key)
{
    return DefinitionOf(key).name;
}

QStringView SettingTypeName(SettingType type)
{
    switch (type) {
    case SettingType::Logical:
        return u"logical";
    case SettingType::String:
        return u"string";
    case SettingType::Integer:
        return u"integer";
    case SettingType::Memo:
        return u"memo";
    }
    // Reached only for a value outside the four enumerators, and gives an empty view.
    return {};
}

std::span<const SettingDefinition> AllSettings()
{
    return kSettings;
}

std::optional<SettingKey> SettingKeyNamed(QStringView name)
{
    // A linear search over the rows, with exact letter case.
    for (const SettingDefinition& setting : kSettings) {
        if (setting.name == name)
            return setting.key;
    }
    return std::nullopt;
}
