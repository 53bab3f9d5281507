#pragma once

#include <optional>
#include <string>

#include "engine/math/Vector2.h"

namespace Engine {

class Camera;

// A text whose links can be hit: the id of the link under a screen point as seen by a camera
// (none for an overlay canvas), nothing when no link is there.
class ITextLinks {
public:
    virtual ~ITextLinks() = default;
    virtual std::optional<std::string> FindIntersectingLink(Vector2 screenPoint, const Camera* camera) = 0;
};

}  // namespace Engine
