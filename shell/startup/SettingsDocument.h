#pragma once

#include <rapidjson/document.h>

#include <string>
#include <string_view>
#include <vector>

#include "shell/startup/SettingsError.h"

// One run's change of a setting: key is a dotted path ("net.content.mirrors"); value is JSON, or
// for a text key also plain text ("--set storage.desKey=12345678").
struct SettingOverride {
    std::string key;
    std::string value;
};

// The JSON of a settings file with the run's overrides applied, every key checked against the
// keys the settings know: an unknown, misspelled or repeated key is refused with its path, so that
// a typo cannot leave a development value in a shipped package.
class SettingsDocument {
public:
    // Throws SettingsError.
    SettingsDocument(std::string_view json, std::string sourceName, const std::vector<SettingOverride>& overrides);

    const rapidjson::Value& root() const { return doc_; }
    // "<file>: key: problem", or "--set key: problem" for a key the run overrode.
    [[noreturn]] void Fail(std::string_view key, std::string_view problem) const;

private:
    void CheckKeys(const rapidjson::Value& object, const std::string& prefix) const;
    void CheckValue(const rapidjson::Value& value, const std::string& path) const;
    void Apply(const SettingOverride& change);

    rapidjson::Document doc_;
    std::string source_;
    std::vector<std::string> overridden_;
};
