#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/text/FormatArg.h"
#include "shell/localization/Language.h"

// The loading view's texts before the content is there: a table per language among the
// package's built-in resources ("PreInit/Text/<file>"), read on first use and again after Clear.
class PreInitLocalization {
public:
    static std::string GetText(std::string_view key, std::span<const Engine::FormatArg> arguments = {});
    static void LoadText();
    static void Clear();
    static std::string GetTextName(Language language);

    static const std::unordered_map<std::string, std::string>& table() { return _textDic; }
    static bool loaded() { return _bLoaded; }

private:
    static inline std::unordered_map<std::string, std::string> _textDic;
    static inline bool _bInited = false;  // LoadText ran since start or the last Clear
    static inline bool _bLoaded = false;  // and read a table
};
