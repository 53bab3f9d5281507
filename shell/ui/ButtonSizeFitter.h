#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

// Holds the rects and height a button's content is fitted with; the content's scripts read them.
class ButtonSizeFitter final : public Engine::Behaviour {
    VANTLE_TYPE(ButtonSizeFitter, "ButtonSizeFitter")

public:
    static void Register();

    Engine::Ref<Engine::RectTransform> _transform;
    Engine::Ref<Engine::RectTransform> _parent;
    float _height = 0;
};
