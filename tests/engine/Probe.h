/*
 * Gives the engine tests a component whose hooks all lead to Note, which adds a line to one static
 * journal and then runs the action set for that hook, if any. The journal belongs to no single
 * probe and outlives them, so a test empties it before the part it checks.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace vantle::test {

// Records every lifecycle callback as "<object>.<Hook>" into a shared journal; each hook can
// run an extra action.
class Probe : public Engine::Behaviour {
    VANTLE_TYPE(Probe, "Tests.Probe")

public:
    static std::vector<std::string>& journal() {
        static std::vector<std::string> lines;
        return lines;
    }

    std::function<void(Probe&)> onAwake, onUpdate, onStart, onDestroy;

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    void Note(const char* hook, const std::function<void(Probe&)>& action = {}) {
        // Written before the action runs, so hooks that the action sets off appear after this
        // line.
        journal().push_back(gameObject()->name() + "." + hook);
        if (action) action(*this);
    }
};

}  // namespace vantle::test
