#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace vantle::test {

// A behaviour named by its own label that journals "<label>.<Hook>" for every lifecycle hook
// and can run an action from any of them. Destroyed-object callbacks show as "<label>.<Hook>!"
// (the engine must never call a hook on a destroyed component).
class Hooked : public Engine::Behaviour {
    VANTLE_TYPE(Hooked, "Tests.Hooked")

public:
    enum Hook { Awake_, OnEnable_, Start_, Update_, OnDisable_, OnDestroy_, HookCount };

    static std::vector<std::string>& journal() {
        static std::vector<std::string> lines;
        return lines;
    }

    std::string label = "?";
    std::function<void(Hooked&)> on[HookCount];

    void Awake() override { Note(Awake_, "Awake"); }
    void OnEnable() override { Note(OnEnable_, "OnEnable"); }
    void Start() override { Note(Start_, "Start"); }
    void Update() override { Note(Update_, "Update"); }
    void OnDisable() override { Note(OnDisable_, "OnDisable"); }
    void OnDestroy() override { Note(OnDestroy_, "OnDestroy"); }

private:
    void Note(Hook hook, const char* name) {
        journal().push_back(label + "." + name + (isAlive() ? "" : "!"));
        if (on[hook]) on[hook](*this);
    }
};

}  // namespace vantle::test
