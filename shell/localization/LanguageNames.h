#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "shell/localization/Language.h"

// Language values and their names.
class LanguageNames {
public:
    static constexpr std::array<Language, 6> kAll{Language::ZH_TW, Language::EN_US, Language::FR,
                                                  Language::DE,    Language::KO,    Language::JA};

    // The member name ("EN_US"); a value without one as its decimal number ("3").
    static std::string Of(Language language);
    // A member name in its exact case, or a decimal number (any 32-bit value); nothing otherwise.
    static std::optional<Language> Parse(std::string_view text);
    static std::optional<RichTextMaterialType> ParseMaterialType(std::string_view text);
};
