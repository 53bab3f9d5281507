#pragma once

#include <memory>
#include <string>

#include "engine/bundles/ContentOperation.h"

namespace Engine {
class Object;
}

// Where localization loads its assets from (the configuration, fonts, rich-text font assets,
// materials and the packaged text tables): the content system in the game, a fixture in tests.
// One per process, installed by the host before the models load.
class LocalizationContent {
public:
    virtual ~LocalizationContent() = default;

    // `address` is a content key ("Assets/...") or a content id. A failed load carries its reason.
    virtual Engine::ContentHandle<std::shared_ptr<Engine::Object>> Load(const std::string& address) = 0;
    // One reference less on an asset this source loaded.
    virtual void Release(const Engine::Object& asset) = 0;

    static void Install(std::shared_ptr<LocalizationContent> content);
    // Null before Install.
    static LocalizationContent* Current();
};
