#pragma once

#include <cstdint>

// The game's languages; the member names are also their stored form. 0 and 3 belong to no language.
enum class Language : std::int32_t { ZH_TW = 1, EN_US = 2, FR = 4, DE = 5, KO = 6, JA = 7 };

// What a rich text's material is for.
enum class RichTextMaterialType : std::int32_t { Default = 0, BuildingBrown = 9 };
