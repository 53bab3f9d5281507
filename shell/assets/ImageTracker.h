#pragma once

#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

// An image component and the picture last recorded for it, so that the picture can be given back
// to the content system once the image shows another one or is gone.
struct ImageTracker {
    Engine::Ref<Engine::Image> image;
    std::shared_ptr<Engine::Sprite> sprite;
};
