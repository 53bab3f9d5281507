#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/AssetTypes.h"
#include "engine/core/Object.h"

namespace Engine {

// The loaded assets of one loader, by file and product. The cache owns each asset through one
// strong reference (its pin) beside the references of everyone else who holds it:
// - Release drops the pin: the asset goes as soon as nobody else holds it;
// - ReleaseUnused drops every pin that is the last reference, until no more go (a sprite that
//   goes can leave its texture unused);
// - while an asset lives, Find gives that same object again (and pins it again).
// A destroyed object (a prefab passed to Destroy) counts as gone.
class AssetCache {
  public:
    std::shared_ptr<Object> Find(const std::string& file, AssetProduct product);
    void Add(const std::string& file, AssetProduct product, std::shared_ptr<Object> asset);
    // False when the cache does not hold the asset.
    bool Release(const Object* asset);
    // Returns how many assets were released.
    int ReleaseUnused();
    void Clear() { entries_.clear(); }
    int size() const { return static_cast<int>(entries_.size()); }

  private:
    struct Entry {
        std::shared_ptr<Object> pin;
        std::weak_ptr<Object> asset;
    };
    using Key = std::pair<std::string, AssetProduct>;

    void DropGone();

    std::map<Key, Entry> entries_;
};

}  // namespace Engine
