#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/assets/Sprite.h"

// One requester waiting for a web picture: whether it wants a local PNG copy, and its callback
// (success, sprite or null, HTTP status of a failed download or 0).
struct DownInfo {
    using Callback = std::function<void(bool, std::shared_ptr<Engine::Sprite>, std::int64_t)>;

    bool bSave2Local = false;
    Callback cb;
};
