#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/routine/ValueRoutine.h"
#include "engine/scene/ContentRef.h"
#include "shell/assets/PooledInstance.h"
#include "shell/foundation/SingletonInScene.h"
#include "shell/startup/ResConfig.h"

// Keeps returned instances of content templates, keyed by the template's content id, and hands
// them out again (last in, first out) instead of instantiating new copies. A template's whole
// list is released once every instance in it has been idle for m_cleanupTimeStep seconds.
// Without a content reference there is no key: such loads are never pooled.
class GameObjectPool final : public Orvane::SingletonInSceneDontDestroy<GameObjectPool> {
    VANTLE_TYPE(GameObjectPool, "GameObjectPool")

public:
    // Seconds; 0 or less: no timed release.
    float m_cleanupTimeStep = 0;
    // When false, returned objects are destroyed instead of pooled.
    bool recycleEnabled = true;

    static void Register();

    void Init();
    Engine::GameObject* GetFromPool(const Engine::ContentRef& assetRef);
    Engine::ValueRoutine<Engine::Ref<Engine::GameObject>> LoadPrefab(std::string fileKey,
                                                                     Engine::ContentRef assetRef,
                                                                     Engine::Ref<Engine::Transform> parent,
                                                                     Engine::Vector3 pos);
    void LoadPrefab(const ResConfig& resConfig, Engine::Transform* parent, Engine::Vector3 pos,
                    std::function<void(Engine::GameObject*)> callback);
    void Recycle(Engine::GameObject* go);
    void Clear();

    // Pooled instances waiting for the template, live or not.
    int pooledCount(const Engine::ContentRef& assetRef) const;
    Engine::Transform* poolTransform() const { return m_poolTrans.get(); }

    void Update() override;

private:
    void ReleaseIdleLists();
    bool AllIdle(const std::vector<Engine::Ref<PooledInstance>>& list, float now) const;

    std::map<std::string, std::vector<Engine::Ref<PooledInstance>>> m_mapAssetRef2ObjectPool;
    Engine::Ref<Engine::Transform> m_poolTrans;
    float m_cleanupTimer = 0;
};
