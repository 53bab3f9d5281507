/*
 * Converts language and material values to and from the text forms used in stored data. Names are
 * tried first and decimal numbers second, so a value without a name survives a round trip: 3
 * becomes "3" and parses back to 3.
 */
#include "shell/localization/LanguageNames.h"

#include <charconv>
#include <cstdint>

namespace {

struct Named {
    std::string_view name;
    Language value;
};

constexpr Named kNames[] = {{"ZH_TW", Language::ZH_TW}, {"EN_US", Language::EN_US}, {"FR", Language::FR},
                            {"DE", Language::DE},       {"KO", Language::KO},       {"JA", Language::JA}};

// Accepts the text only if the number uses all of it and fits 32 bits: "-4" passes, while "",
// "3x", "+3" and "2147483648" give nothing.
std::optional<std::int32_t> Decimal(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string LanguageNames::Of(Language language) {
    for (const auto& named : kNames) {
        if (named.value == language) return std::string(named.name);
    }
    return std::to_string(static_cast<std::int32_t>(language));
}

std::optional<Language> LanguageNames::Parse(std::string_view text) {
    for (const auto& named : kNames) {
        if (named.name == text) return named.value;
    }
    // The number is not checked against the enum, so callers can receive a value that has no name.
    if (const auto number = Decimal(text)) return static_cast<Language>(*number);
    return std::nullopt;
}

std::optional<RichTextMaterialType> LanguageNames::ParseMaterialType(std::string_view text) {
    if (text == "Default") return RichTextMaterialType::Default;
    if (text == "BuildingBrown") return RichTextMaterialType::BuildingBrown;
    if (const auto number = Decimal(text)) return static_cast<RichTextMaterialType>(*number);
    return std::nullopt;
}
