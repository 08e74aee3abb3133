#pragma once

#include <QStringView>

#include <optional>
#include <span>

// Every setting of the diary, named as its row in table setup. Code reads and
// writes settings by these keys only, so a misspelt name cannot compile and
// the list below is the one place that knows the rows.
enum class SettingKey {
    autorun,
    frissit_inditaskor,
    frissit_cim,
    hangok,
    kilepes_kerdes,
    csak_lekicsinyites,
    hint,
    statusbar,
    applog,
    nevnap_kategoria,
    futtatas_kategoria,
    munkaido_start,
    munkaido_end,
    nezet_inditas,
    mutat_barmikor,
    mutat_alert_heti,
    asztali_ertesites,
    elmaradt_osszesito,
    unnepnapok,
    lang,
    reg_ver,
    reg_dl,
};

// The value field a row's tipus names: v_logical, v_string, v_integer, v_memo.
enum class SettingType { Logical, String, Integer, Memo };

struct SettingDefinition
{
    SettingKey key;
    QStringView name; // setup.nev, compared exactly
    SettingType type; // setup.tipus of the row
    // What a reader that must go on uses when the setting cannot be read; only
    // where a fallback belongs to the setting itself.
    std::optional<int> fallback;
};

[[nodiscard]] const SettingDefinition& DefinitionOf(SettingKey key);
[[nodiscard]] QStringView SettingName(SettingKey key);
// The tipus text of a type: "logical", "string", "integer" or "memo".
[[nodiscard]] QStringView SettingTypeName(SettingType type);
// Every setting, in the order of SettingKey.
[[nodiscard]] std::span<const SettingDefinition> AllSettings();
// The key of a row name (exact comparison), none for a name outside the table.
[[nodiscard]] std::optional<SettingKey> SettingKeyNamed(QStringView name);
