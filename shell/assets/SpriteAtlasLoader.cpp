#include "shell/assets/SpriteAtlasLoader.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RecordRegistry.h"
#include "shell/assets/AddressableLoader.h"

using namespace Engine;

void SpriteAtlasLoader::Register() {
    RecordRegistry::Register<SpriteAtlasAsset>("SpriteAtlasAsset")
        .Field("name", &SpriteAtlasAsset::name)
        .Field("path", &SpriteAtlasAsset::path);
    ComponentRegistry::Register<SpriteAtlasLoader>().Field("m_spriteAtlases",
                                                           &SpriteAtlasLoader::m_spriteAtlases);
}

void SpriteAtlasLoader::Start() {
    if (isDuplicate()) return;
    token_ = SpriteAtlasManager::atlasRequested().Add(
        [self = Ref<SpriteAtlasLoader>(this)](const std::string& tag,
                                              SpriteAtlasManager::AtlasCallback callback) {
            if (self) self->OnAtlasRequested(tag, std::move(callback));
        });
}

void SpriteAtlasLoader::OnDestroy() {
    if (token_) SpriteAtlasManager::atlasRequested().Remove(token_);
    token_ = 0;
}

void SpriteAtlasLoader::OnAtlasRequested(const std::string& tag, SpriteAtlasManager::AtlasCallback callback) {
    const auto it = std::find_if(m_spriteAtlases.begin(), m_spriteAtlases.end(),
                                 [&](const auto& entry) { return entry && entry->name == tag; });
    if (it == m_spriteAtlases.end()) return;
    StartCoroutine(LoadAndAnswer(*it, std::move(callback)));
}

// A second request for an atlas in flight waits for the first one's load; after a failed load it
// keeps waiting (only a loaded atlas ends the wait).
Routine SpriteAtlasLoader::LoadAndAnswer(std::shared_ptr<SpriteAtlasAsset> entry,
                                         SpriteAtlasManager::AtlasCallback callback) {
    if (!entry->atlas) {
        if (entry->loading) {
            while (!entry->atlas) co_await NextFrame{};
        } else {
            entry->loading = true;
            // The routine is made outside the co_await: GCC 12 destroys temporaries of a
            // co_await expression twice.
            auto load = AddressableLoader::LoadAssetAsync<SpriteAtlas>(entry->path, ContentRef());
            entry->atlas = co_await std::move(load);
            entry->loading = false;
        }
    }
    if (callback) callback(entry->atlas);
}
