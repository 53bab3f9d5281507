#pragma once

// The Lua binders of every shell subsystem and of the player itself, in one list, added to each
// game environment the player makes. A binder a shell header declares that is neither here nor
// called by another binder fails the Player.BindsEverySubsystemForLua test.
class PlayerBinders {
public:
    static void RegisterAll();
};
