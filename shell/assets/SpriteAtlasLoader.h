#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SpriteAtlasManager.h"
#include "engine/routine/Routine.h"
#include "shell/assets/SpriteAtlasAsset.h"
#include "shell/foundation/SingletonInScene.h"

// Answers the engine's requests for atlases that are not built in: the first configured entry of
// the requested tag is loaded from the content once, and every request gets that atlas. A tag
// that is not configured is never answered.
class SpriteAtlasLoader final : public Orvane::SingletonInSceneDontDestroy<SpriteAtlasLoader> {
    VANTLE_TYPE(SpriteAtlasLoader, "SpriteAtlasLoader")

public:
    std::vector<std::shared_ptr<SpriteAtlasAsset>> m_spriteAtlases;

    static void Register();

    void OnAtlasRequested(const std::string& tag, Engine::SpriteAtlasManager::AtlasCallback callback);

    void Start() override;
    void OnDestroy() override;

private:
    static Engine::Routine LoadAndAnswer(std::shared_ptr<SpriteAtlasAsset> entry,
                                         Engine::SpriteAtlasManager::AtlasCallback callback);

    Engine::Event<const std::string&, Engine::SpriteAtlasManager::AtlasCallback>::Token token_ = 0;
};
