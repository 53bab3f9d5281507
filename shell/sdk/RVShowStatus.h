#pragma once

namespace NimboSDK {

// How far the player got through a rewarded ad.
enum class RVShowStatus : int {
    Init = 0,
    Open = 1,
    Start = 2,
    End = 3,
    Reward = 4,
    Click = 5,
    Failed_UnOpen = -2,
    Failed_UnStart = -1,
    Failed_Other = 100,
};

}  // namespace NimboSDK
