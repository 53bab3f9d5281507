/*
 * Hands out sprites by atlas tag and queues requests whose atlas is not registered yet. GetSprite
 * either answers from the atlas map or stores the callback and raises atlasRequested; the
 * handler's reply arrives in Answer, which registers the atlas and then serves the queue.
 */
#include "engine/assets/SpriteAtlasManager.h"

namespace Engine {

SpriteAtlasManager::State& SpriteAtlasManager::state() {
    static State instance;
    return instance;
}

Event<const std::string&, SpriteAtlasManager::AtlasCallback>& SpriteAtlasManager::atlasRequested() {
    static Event<const std::string&, AtlasCallback> event;
    return event;
}

Event<const std::shared_ptr<SpriteAtlas>&>& SpriteAtlasManager::atlasRegistered() {
    static Event<const std::shared_ptr<SpriteAtlas>&> event;
    return event;
}

void SpriteAtlasManager::GetSprite(const std::string& tag, const std::string& spriteName,
                                   SpriteCallback callback) {
    if (const auto atlas = Find(tag)) {
        if (callback) callback(atlas->GetSprite(spriteName));
        return;
    }
    auto& waiting = state().waiting;
    const bool asked = waiting.contains(tag);
    // Queued before the event is raised, because a handler may answer inside Invoke and Answer
    // serves only what is already waiting.
    waiting[tag].push_back({spriteName, std::move(callback)});
    if (asked) return;  // one request per tag: the answer serves every waiting sprite
    // The tag is captured by value since a handler may keep the callback and answer long after
    // this call has returned.
    atlasRequested().Invoke(tag,
                            [tag](std::shared_ptr<SpriteAtlas> atlas) { Answer(tag, std::move(atlas)); });
}

void SpriteAtlasManager::Answer(const std::string& tag, std::shared_ptr<SpriteAtlas> atlas) {
    if (atlas) {
        state().atlases[tag] = atlas;  // under the tag asked for, whatever the atlas calls itself
        atlasRegistered().Invoke(atlas);
    }
    const auto it = state().waiting.find(tag);
    if (it == state().waiting.end()) return;
    // The queue is moved out and its tag erased before any callback runs, because a callback may
    // call GetSprite and change the map. After a null answer, asking again for the tag therefore
    // raises a new request.
    const std::vector<Waiting> waiting = std::move(it->second);
    state().waiting.erase(it);
    for (const Waiting& request : waiting)
        if (request.callback) request.callback(atlas ? atlas->GetSprite(request.spriteName) : nullptr);
}

void SpriteAtlasManager::Register(std::shared_ptr<SpriteAtlas> atlas) {
    if (!atlas) return;
    state().atlases[atlas->tag()] = atlas;
    atlasRegistered().Invoke(atlas);
}

std::shared_ptr<SpriteAtlas> SpriteAtlasManager::Find(const std::string& tag) {
    const auto it = state().atlases.find(tag);
    return it == state().atlases.end() ? nullptr : it->second;
}

// Event handlers stay subscribed. An answer that arrives later still registers its atlas but finds
// none of the dropped requests.
void SpriteAtlasManager::Reset() {
    state().atlases.clear();
    state().waiting.clear();
}

}  // namespace Engine
