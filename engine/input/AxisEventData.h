#pragma once

#include "engine/input/BaseEventData.h"
#include "engine/math/Vector2.h"

namespace Engine {

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

// A navigation move: the raw axis values and the direction they amount to.
class AxisEventData final : public BaseEventData {
public:
    using BaseEventData::BaseEventData;

    Vector2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

}  // namespace Engine
