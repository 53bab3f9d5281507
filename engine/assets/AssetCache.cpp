/*
 * Keeps loaded assets by file and product, each entry pairing a weak reference, which tells
 * whether the asset still exists, with a pin that keeps it alive. Releasing clears only the pin,
 * so an asset still used elsewhere can be found, and finding it pins it again.
 */
#include "engine/assets/AssetCache.h"

#include "engine/core/Ref.h"

namespace Engine {

std::shared_ptr<Object> AssetCache::Find(const std::string& file, AssetProduct product) {
    auto it = entries_.find({file, product});
    if (it == entries_.end()) return nullptr;
    std::shared_ptr<Object> asset = it->second.asset.lock();
    if (!IsAlive(asset.get())) {
        entries_.erase(it);
        return nullptr;
    }
    it->second.pin = asset;
    return asset;
}

void AssetCache::Add(const std::string& file, AssetProduct product, std::shared_ptr<Object> asset) {
    entries_[{file, product}] = Entry{asset, asset};
}

bool AssetCache::Release(const Object* asset) {
    if (!asset) return false;
    for (auto& [key, entry] : entries_) {
        if (entry.asset.lock().get() == asset) {
            entry.pin.reset();
            DropGone();
            return true;
        }
    }
    return false;
}

int AssetCache::ReleaseUnused() {
    int released = 0;
    // A use count of 1 means only the pin is left. Dropping one asset may free the last other
    // reference to a second one, so passes repeat until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto& [key, entry] : entries_) {
            if (entry.pin && (entry.pin.use_count() == 1 || !entry.pin->isAlive())) {
                entry.pin.reset();
                ++released;
                changed = true;
            }
        }
    }
    DropGone();
    return released;
}

void AssetCache::DropGone() {
    std::erase_if(entries_, [](const auto& item) { return item.second.asset.expired(); });
}

}  // namespace Engine
