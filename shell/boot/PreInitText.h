#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

// A label of the loading view that shows its pre-init text once, when created.
class PreInitText final : public Engine::Behaviour {
    VANTLE_TYPE(PreInitText, "PreInitText")

public:
    static void Register();

    void Awake() override;

    Engine::Ref<Engine::Text> _text;
    std::string key;
};
