#pragma once

#include "engine/core/Behaviour.h"

namespace Player {

// Reports the run on the terminal: frames and frame rate once a second, a summary at quit.
class PlayerStatus : public Engine::Behaviour {
    VANTLE_TYPE(PlayerStatus, "Player.PlayerStatus")

public:
    float reportInterval = 1.0f;

    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

    static void Register();

private:
    float lastReport_ = 0;
    int lastFrame_ = 0;
};

}  // namespace Player
