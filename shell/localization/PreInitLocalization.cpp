/*
 * Serves texts from a static table that GetText fills on first use for the stored language. Clear
 * empties the table and resets both flags, so the next GetText loads again. When no text can be
 * found, the caller gets the normalised key instead of an error.
 */
#include "shell/localization/PreInitLocalization.h"

#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Debug.h"
#include "shell/localization/LocalizationModel.h"
#include "shell/localization/TextKey.h"
#include "shell/localization/TextTableDocument.h"

std::string PreInitLocalization::GetTextName(Language language) {
    switch (language) {
        case Language::ZH_TW:
            return "game_text_tw";
        case Language::FR:
            return "game_text_fr";
        case Language::DE:
            return "game_text_de";
        case Language::KO:
            return "game_text_ko";
        case Language::JA:
            return "game_text_jp";
        default:
            return "game_text_en";
    }
}

void PreInitLocalization::LoadText() {
    const std::string name = GetTextName(LocalizationModel::CachedLanguage());
    const auto text = Engine::Resources::Load<Engine::TextAsset>("PreInit/Text/" + name);
    if (!text || text->text().empty()) {
        Engine::Debug::LogError("[PreInitLocalization] no such file - " + name);
        return;
    }
    // Filled aside and moved in only after the whole document has been read, so a broken one
    // leaves the current table untouched. If a key occurs twice, the last value wins.
    std::unordered_map<std::string, std::string> table;
    try {
        TextTableDocument::Read(text->text(), [&](std::string_view key, std::string_view value) {
            table.insert_or_assign(std::string(key), std::string(value));
        });
        _textDic = std::move(table);
        _bLoaded = true;
    } catch (const TextTableError& e) {
        Engine::Debug::LogError("[PreInitLocalization] " + name + ": " + e.what());
    }
    Engine::Resources::UnloadAsset(text.get());
}

void PreInitLocalization::Clear() {
    _textDic.clear();
    _bInited = false;
    _bLoaded = false;
}

std::string PreInitLocalization::GetText(std::string_view key, std::span<const Engine::FormatArg> arguments) {
    if (!_bInited) {
        // Set before loading, so a failed load is not repeated and logged at each GetText.
        _bInited = true;
        LoadText();
    }
    std::string normalised = TextKey::Normalise(key);
    if (!_bLoaded) return normalised;
    // An empty text counts as missing.
    if (const auto it = _textDic.find(normalised); it != _textDic.end() && !it->second.empty()) {
        return arguments.empty() ? it->second : TextKey::Format(it->second, arguments);
    }
    // Appends the arguments to keep them visible: key K with arguments printing as 3 and x gives
    // "K, 3, x".
    for (const auto& argument : arguments) normalised += ", " + argument.ToString();
    return normalised;
}
