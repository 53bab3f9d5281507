// Memory is given back: a thousand load, instantiate and release cycles through the loader and the
// pool leave as many live engine objects, loaded assets, bundles and instances as before.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "shell/assets/AddressableLoader.h"
#include "shell/assets/GameObjectPool.h"
#include "tests/shell_assets/AssetLoadingFixture.h"

namespace vantle::test {
namespace {

struct Held {
    int objects, assets, bundles, instances;
    bool operator==(const Held&) const = default;
};

void PrintTo(const Held& held, std::ostream* out) {
    *out << held.objects << " objects, " << held.assets << " assets, " << held.bundles << " bundles, "
         << held.instances << " instances";
}

class MemoryTest : public AssetLoadingFixture {
protected:
    Held Now() const {
        return {Engine::Object::liveCount(), content_->loadedAssetCount(), content_->loadedBundleCount(),
                content_->instanceCount()};
    }
};

TEST_F(MemoryTest, AThousandCyclesGiveEverythingBack) {
    auto* pool = Engine::GameObject::Create("Pool")->AddComponent<GameObjectPool>();
    pool->Init();
    Engine::Transform* parent = Engine::GameObject::Create("Parent")->transform();
    ResConfig entry;
    entry.fileKey = "Assets/Art/Plain.prefab";
    entry.assetReference = {ContentIdOf("Assets/Art/Plain.prefab")};
    Step();
    // The first cycle makes what lives for the whole process (the loader's holder) and is not counted.
    Held before{};
    for (int i = -1; i < 1000; ++i) {
        if (i == 0) {
            Step();
            before = Now();
        }
        Engine::GameObject* loaded = nullptr;
        std::shared_ptr<Engine::Sprite> sprite;
        AddressableLoader::LoadPrefab("Art/Plain.prefab", {}, parent, {}, Engine::Quaternion::identity(),
                                      [&](Engine::GameObject* go) { loaded = go; });
        AddressableLoader::LoadSprite("Assets/Art/coin.png", {},
                                      [&](std::shared_ptr<Engine::Sprite> s) { sprite = s; });
        pool->LoadPrefab(entry, parent, {}, [&](Engine::GameObject* go) { pool->Recycle(go); });
        ASSERT_TRUE(loaded && sprite) << "cycle " << i;
        if (i % 2 == 0) {
            AddressableLoader::Destroy(loaded);
        } else {
            Engine::Object::Destroy(loaded);  // died with its screen; the sweep gives it back
        }
        AddressableLoader::Release(sprite.get());
        sprite.reset();
        Step();
        if (i % 100 == 99 || i < 0) AddressableLoader::ClearUnusedAssets();
    }
    Step();
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(AddressableLoader::releasableCount(), 0);
    EXPECT_EQ(AddressableLoader::assetLoadingCount(), 0);
}

}  // namespace
}  // namespace vantle::test
