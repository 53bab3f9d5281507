#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

// The window that asks the player to restart the game: a description text and one button, whose
// click destroys the window and restarts the game through the boot manager.
class ForceRestartWindow final : public Engine::Behaviour {
    VANTLE_TYPE(ForceRestartWindow, "ForceRestartWindow")

public:
    static void Register();

    // Shows the game text of the key, or the key itself without a game-text model.
    void SetDescText(const std::string& descKey);
    void OnButtonClick();

    void Awake() override;
    void OnDestroy() override;

    Engine::Ref<Engine::Text> m_descText;
    Engine::Ref<Engine::Button> m_button;

private:
    Engine::Event<>::Token clickToken_ = 0;
};
