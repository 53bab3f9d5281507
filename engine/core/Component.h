#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class GameObject;
class Transform;

// A part of a scene object. Owned by its GameObject; lives until the end of the frame in which
// it was destroyed.
class Component : public Object {
    VANTLE_TYPE(Component, "Engine.Component")

public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <typename T>
    T* GetComponent() const;

protected:
    void RequestDestroy(bool immediate) override;

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

}  // namespace Engine
