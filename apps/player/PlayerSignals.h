#pragma once

#include "engine/core/Behaviour.h"

namespace Player {

// Every signal the player handles, in one place:
//   SIGINT, SIGTERM  the first runs the normal quit (OnApplicationQuit, the teardown, the saves) and
//                    the player exits 0; a second one during that quit ends the process at once
//                    with 130 (SIGINT) or 143 (SIGTERM).
//   SIGUSR1          toggles the application's pause, as a phone sending the game to the background
//                    and back would (focus and pause handlers run at the next frame).
// The handlers only note the signal (the pause toggle is a flag the frame loop reads); a kept object turns it into Application::Quit on the main
// thread at the next frame.
class PlayerSignals : public Engine::Behaviour {
    VANTLE_TYPE(PlayerSignals, "Player.PlayerSignals")

public:
    // Installs the handlers and the kept object that watches for them.
    static void Install();
    // True once a quit signal arrived.
    static bool quitRequested();

    void Update() override;
};

}  // namespace Player
