#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/routine/Routine.h"
#include "engine/text/FormatArg.h"
#include "shell/foundation/SingletonInScene.h"

// The game's texts in the current language: a table from lower-case key to text, loaded from the
// packaged file "Assets/Text/GameText/<file>.json" (file: the language's textShortName) and,
// merged over it, from the downloaded copy "Text/GameText/<file>.json" of the CDN folder.
class GameTextModel final : public Orvane::SingletonInSceneDontDestroy<GameTextModel> {
    VANTLE_TYPE(GameTextModel, "GameTextModel")

public:
    using Callback = std::function<void(bool)>;
    static constexpr const char* kTestShowTextKey = "TestShowTextKey";

    static void Register();

    Engine::Routine Init();
    Engine::Routine LoadLocalTextAsync(Callback callback);
    void ReloadLocalText(Callback callback);
    std::string GetCdnTextFileKey() const;
    void LoadCdnText(Callback callback = nullptr);
    // Merges a text table over the current one; an absent text does nothing. Throws
    // TextTableError for a document that is not a table of strings (nothing merged then).
    void LoadText(const std::optional<std::string>& text);
    void Clear();
    bool HasText(std::string_view key) const;
    std::string GetText(std::string_view key, std::span<const Engine::FormatArg> arguments = {}) const;

    const std::string& curLoadedLocalTextFileName() const { return curLoadedLocalTextFileName_; }
    std::size_t size() const { return m_text.size(); }

private:
    static std::string PackagedKeyOf(const std::string& fileName);
    static std::string FileName();

    std::unordered_map<std::string, std::string> m_text;
    std::string curLoadedLocalTextFileName_;
};
