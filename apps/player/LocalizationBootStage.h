#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/routine/AsyncOperation.h"
#include "engine/routine/Routine.h"

namespace Player {

// The player's stand-in for the boot sequence's localization stage and game-scene restart until
// the boot routine lands: when the boot scene starts it initialises the process's content system,
// runs LocalizationModel.Init, then GameTextModel.Init, then opens the game screen (screenScene, a
// package scene) beside the boot scene, and shows the language's title logo on its "TitleLogo"
// image. Restart closes and opens the screen again, so its localized labels are created anew in
// the current language.
class LocalizationBootStage : public Engine::Behaviour {
    VANTLE_TYPE(LocalizationBootStage, "Player.LocalizationBootStage")

public:
    std::string screenScene;

    static void Register();
    // Opens the last stage's screen scene again; null when no stage ran.
    static std::shared_ptr<Engine::AsyncOperation> Restart();

    void Start() override;

private:
    Engine::Routine Boot();
};

}  // namespace Player
