#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/core/Event.h"

namespace Engine {

// Late binding of sprite atlases: an atlas that is not built into the application is asked for
// by its tag the first time a sprite needs it. Whoever can load it answers atlasRequested by
// calling the given callback with the atlas; from then on it is registered under its tag. Main
// thread only.
class SpriteAtlasManager {
public:
    using AtlasCallback = std::function<void(std::shared_ptr<SpriteAtlas>)>;
    using SpriteCallback = std::function<void(std::shared_ptr<Sprite>)>;

    // Raised once per tag while no atlas of that tag is registered and a request waits for one.
    static Event<const std::string&, AtlasCallback>& atlasRequested();
    // Raised when an atlas was registered (an answer to atlasRequested, or Register).
    static Event<const std::shared_ptr<SpriteAtlas>&>& atlasRegistered();

    // A sprite of the atlas of that tag: at once when the atlas is registered, else once the
    // atlas request is answered. An answer without an atlas, or an atlas without that sprite,
    // delivers null. Requests that never get an answer wait for ever.
    static void GetSprite(const std::string& tag, const std::string& spriteName, SpriteCallback callback);
    static void Register(std::shared_ptr<SpriteAtlas> atlas);
    // The registered atlas of that tag, or null.
    static std::shared_ptr<SpriteAtlas> Find(const std::string& tag);
    // Forgets every registered atlas and waiting request (engine shutdown, tests).
    static void Reset();

private:
    struct Waiting {
        std::string spriteName;
        SpriteCallback callback;
    };
    struct State {
        std::map<std::string, std::shared_ptr<SpriteAtlas>> atlases;
        std::map<std::string, std::vector<Waiting>> waiting;  // by tag: a request was raised
    };
    static State& state();
    static void Answer(const std::string& tag, std::shared_ptr<SpriteAtlas> atlas);
};

}  // namespace Engine
