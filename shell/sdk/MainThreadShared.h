#pragma once

#include <memory>
#include <utility>

#include "engine/core/MainThreadQueue.h"

namespace NimboSDK {

// A shared object whose last owner may let go of it on any thread but which must be destroyed on
// the main thread (a Lua function's reference belongs to its state): away from the main thread,
// the deletion is posted there.
template <typename T, typename... Args>
std::shared_ptr<T> MakeMainThreadShared(Args&&... args) {
    return std::shared_ptr<T>(new T(std::forward<Args>(args)...), [](T* object) {
        if (Engine::MainThreadQueue::IsMainThread()) {
            delete object;
        } else {
            Engine::MainThreadQueue::Post([object] { delete object; });
        }
    });
}

}  // namespace NimboSDK
