#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/bundles/ContentOperation.h"

class DataConfigSource;
class ResConfigList;

// The resource tables of the running game, by configuration name. Filled by LoadDataConfig from the
// installed source; each load replaces the tables it loads. Main thread only.
class DataResource {
public:
    using ConfigMapType = std::map<std::string, std::shared_ptr<ResConfigList>, std::less<>>;

    // In load order.
    static constexpr std::array<std::string_view, 7> kConfigNames = {
        "UIPrefabConfig", "SceneConfig", "TextAssetConfig", "ImageFileConfig",
        "AudioFileConfig", "MapConfig", "ScenePrefabConfig"};

    static ConfigMapType& ConfigMap();
    // The boot installs the content system's source once the content system is up.
    static void SetSource(std::shared_ptr<DataConfigSource> source);

    // "Assets/DataConfig/" + name + ".asset".
    static std::string KeyOf(std::string_view name);

    // Loads the seven tables one after the other and finishes with true, or with false at the first table
    // that does not load (the later ones are not loaded). The handle always succeeds; its result is the
    // outcome.
    static Engine::ContentHandle<bool> LoadDataConfig();
};
