#pragma once

#include <cstdint>
#include <string>

#include "engine/core/LifeToken.h"
#include "engine/core/TypeInfo.h"

namespace Engine {

// Base of everything the engine tracks by identity: scene objects, components and assets.
// Scene objects are owned by their scene or parent; assets by their cache. Handles (Ref) hold
// the life token, never ownership.
class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static const TypeInfo& StaticType() {
        static constexpr TypeInfo info{"Object", "Engine.Object"};
        return info;
    }
    virtual const TypeInfo& GetType() const { return StaticType(); }

    int GetInstanceID() const { return instanceId_; }
    // Objects constructed and not yet destructed, in the whole process (any thread).
    static int liveCount();
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const LifeTokenPtr& lifeToken() const { return lifeToken_; }
    bool isAlive() const { return lifeToken_->alive.load(std::memory_order_relaxed); }

    // Deferred to the end of the frame (scene objects and components); assets go at once.
    static void Destroy(Object* object);
    static void DestroyImmediate(Object* object);
    static void DontDestroyOnLoad(Object* object);

    // True once Destroy was asked; the object still exists until the end of the frame.
    bool isDestroyPending() const { return destroyPending_; }

protected:
    void MarkDead() { lifeToken_->alive.store(false, std::memory_order_relaxed); }
    virtual void RequestDestroy(bool immediate);
    void SetDestroyPending() { destroyPending_ = true; }
    // Set when the destruction walk of this object begins; later destroy requests are no-ops.
    bool destroyStarted() const { return destroyStarted_; }
    void SetDestroyStarted() { destroyStarted_ = true; }

private:
    friend class Runtime;
    int instanceId_;
    std::string name_;
    LifeTokenPtr lifeToken_;
    bool destroyPending_ = false;
    bool destroyStarted_ = false;
};

}  // namespace Engine
