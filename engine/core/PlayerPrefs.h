#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// Small values by key that survive restarts: ints, floats and strings, kept in memory and
// written to "<folder>/PlayerPrefs.json" by Save. The file is replaced atomically, so a crash
// during a save leaves the previous file as it was. A key holds one value of one type: reading
// it as another type gives the default. Main thread only.
//
// File: {"int": {"key": 1}, "float": {"key": 0.5}, "string": {"key": "text"}}
class PlayerPrefs {
  public:
    static constexpr std::string_view kFileName = "PlayerPrefs.json";

    // Reads the file in `folder` (created when missing), replacing whatever is in memory. An
    // unreadable file is renamed aside ("PlayerPrefs.unreadable-<time>.json"), logged as an error,
    // and the prefs start empty. Closes a previous folder.
    static void Open(const std::filesystem::path& folder);
    // Saves, then forgets the folder and the values.
    static void Close();
    // False, with an error logged, when the file cannot be written (or nothing is open);
    // the previous file is then intact.
    static bool Save();
    static bool isOpen();

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
};

}  // namespace Engine
