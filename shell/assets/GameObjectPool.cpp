/*
 * Lends out parked scene objects by content id and falls back to AddressableLoader when none is
 * waiting. A freshly loaded object gets a PooledInstance carrying its content reference, which is
 * how Recycle later finds the right list. Recycle parks the object under the holder made by Init,
 * so until Init has run, returned objects are destroyed instead. Update lets go of idle lists from
 * time to time, while Clear empties them all at once.
 */
#include "shell/assets/GameObjectPool.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/StackTrace.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/routine/StartRoutine.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/assets/AddressableLoader.h"

using namespace Engine;

void GameObjectPool::Register() {
    ComponentRegistry::Register<GameObjectPool>()
        .Field("m_cleanupTimeStep", &GameObjectPool::m_cleanupTimeStep)
        .Field("recycleEnabled", &GameObjectPool::recycleEnabled);
    ComponentRegistry::Register<PooledInstance>()
        .Field("assetRef", &PooledInstance::assetRef)
        .Field("deadTime", &PooledInstance::deadTime);
}

void GameObjectPool::Init() {
    if (m_poolTrans) return;
    GameObject* holder = GameObject::Create("pool");
    holder->transform()->SetParent(transform(), false);
    // Parked instances become children of this inactive object, so Recycle does not deactivate
    // them one by one.
    holder->SetActive(false);
    m_poolTrans = Ref<Transform>(holder->transform());
}

// The object returned is still a child of the pool's holder; the caller has to give it a new
// parent, as LoadPrefab does.
GameObject* GameObjectPool::GetFromPool(const ContentRef& assetRef) {
    const auto it = m_mapAssetRef2ObjectPool.find(assetRef.contentId);
    if (assetRef.empty() || it == m_mapAssetRef2ObjectPool.end() || it->second.empty()) return nullptr;
    const Ref<PooledInstance> last = it->second.back();
    // Popped before the liveness check, so a dead entry leaves the list too. One entry is tried
    // per call: with A below a dead B, this call drops B and returns null, and the next returns A.
    it->second.pop_back();
    PooledInstance* container = last.get();
    if (!container || !container->gameObject()) return nullptr;  // died meanwhile: dropped
    container->Reinit();
    return container->gameObject();
}

// The parameters are taken by value because the coroutine may still need them after the caller's
// own variables are gone.
ValueRoutine<Ref<GameObject>> GameObjectPool::LoadPrefab(std::string fileKey, ContentRef assetRef,
                                                         Ref<Transform> parent, Vector3 pos) {
    if (GameObject* pooled = GetFromPool(assetRef)) {
        pooled->transform()->SetParent(parent.get(), false);
        pooled->transform()->SetLocalPosition(pos);
        co_return Ref<GameObject>(pooled);
    }
    auto load =
        AddressableLoader::LoadPrefab(std::move(fileKey), assetRef, parent, pos, Quaternion::identity());
    const Ref<GameObject> loaded = co_await std::move(load);
    // Without a content reference no container is added here, and Recycle then destroys the object
    // instead of pooling it.
    if (GameObject* go = loaded.get(); go && !assetRef.empty()) PooledInstance::AddTo(*go)->Init(assetRef);
    co_return loaded;
}

void GameObjectPool::LoadPrefab(const ResConfig& resConfig, Transform* parent, Vector3 pos,
                                std::function<void(GameObject*)> callback) {
    // The lambda captures nothing and gets everything as parameters: those are moved into the
    // coroutine frame, while captures would vanish with the lambda when this method returns.
    auto deliver = [](ValueRoutine<Ref<GameObject>> load,
                      std::function<void(GameObject*)> done) -> ValueRoutine<bool> {
        const Ref<GameObject> go = co_await std::move(load);
        if (done) done(go.get());
        co_return true;
    };
    StartRoutine(deliver(LoadPrefab(resConfig.fileKey, resConfig.assetReference, Ref<Transform>(parent), pos),
                         std::move(callback)),
                 this);
}

void GameObjectPool::Recycle(GameObject* go) {
    if (!go) return;
    PooledInstance* container = go->GetComponent<PooledInstance>();
    if (!recycleEnabled || !container || container->assetRef.empty() || !m_poolTrans) {
        Object::Destroy(go);
        return;
    }
    m_mapAssetRef2ObjectPool[container->assetRef.contentId].emplace_back(container);
    container->Cleanup();
    container->deadTime = Time::timeSinceLevelLoad();
    go->transform()->SetParent(m_poolTrans.get(), false);
}

void GameObjectPool::Clear() {
    try {
        for (auto& [contentId, list] : m_mapAssetRef2ObjectPool) {
            for (const Ref<PooledInstance>& container : list)
                if (container) AddressableLoader::Destroy(container->gameObject());
            list.clear();
        }
    } catch (const std::exception& e) {
        Debug::LogError(std::string(e.what()) + "\n" + StackTrace::Current());
        for (auto it = m_mapAssetRef2ObjectPool.begin(); it != m_mapAssetRef2ObjectPool.end(); ++it) {
            if (it->second.empty()) continue;
            Debug::LogError("error happens when clear " + it->first);
            // Erasing invalidates the iterator, so the id is logged first and the loop must stop
            // right after.
            m_mapAssetRef2ObjectPool.erase(it);
            break;
        }
    }
}

int GameObjectPool::pooledCount(const ContentRef& assetRef) const {
    const auto it = m_mapAssetRef2ObjectPool.find(assetRef.contentId);
    return it == m_mapAssetRef2ObjectPool.end() ? 0 : static_cast<int>(it->second.size());
}

// m_cleanupTimeStep is both the pause between checks and the least idle time. With 60 and both
// clocks starting together at 0, an instance returned at 30 survives the check at 60 (idle 30) and
// goes at 120 (idle 90).
void GameObjectPool::Update() {
    if (m_cleanupTimeStep <= 0) return;
    m_cleanupTimer += Time::unscaledDeltaTime();
    if (m_cleanupTimer < m_cleanupTimeStep) return;
    ReleaseIdleLists();
    m_cleanupTimer = 0;
}

// Dead references are skipped, so a list holding nothing else counts as idle and gets cleared.
bool GameObjectPool::AllIdle(const std::vector<Ref<PooledInstance>>& list, float now) const {
    for (const Ref<PooledInstance>& container : list)
        if (container && now - container->deadTime < m_cleanupTimeStep) return false;
    return true;
}

// Only whole lists go, and only when none of their instances came back recently.
void GameObjectPool::ReleaseIdleLists() {
    const float now = Time::timeSinceLevelLoad();
    for (auto& [contentId, list] : m_mapAssetRef2ObjectPool) {
        if (list.empty() || !AllIdle(list, now)) continue;
        for (const Ref<PooledInstance>& container : list)
            if (container) AddressableLoader::Destroy(container->gameObject());
        // The key stays in the map with an empty list, which keeps the surrounding loop's iterator
        // valid.
        list.clear();
    }
}
