#pragma once

#include <span>

// One named text of the program with its built-in Hungarian wording (UTF-8).
struct BuiltinText
{
    const char* name;
    const char* text;
};

// The built-in table, sorted by name without regard to ASCII letter case.
[[nodiscard]] std::span<const BuiltinText> BuiltinTexts();
