#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace Engine {

// Hooks that a frame walks as lists; a behaviour is put on a list only when it overrides the hook.
enum class FrameHook : std::uint8_t { FixedUpdate, Update, LateUpdate, OnGUI, Count };

// A component with an enabled flag, the lifecycle callbacks and routines.
class Behaviour : public Component {
    VANTLE_TYPE(Behaviour, "Engine.Behaviour")

public:
    Behaviour();
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // The guard of every per-frame walk (C++ hooks and the Lua host's steps alike): started,
    // active and enabled, not going away.
    bool receivesUpdates() const;

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Calls the member of this name after `seconds` of game time (see InvokeMember). Each call
    // is one routine of this behaviour: it stops when the behaviour is deactivated or destroyed.
    void Invoke(std::string name, float seconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    // Lifecycle, called by the engine on the main thread. An exception escaping any of them is
    // logged and the frame goes on.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    template <typename T>
    static constexpr std::uint32_t HookMaskOf();

protected:
    // Runs the member with that name: by default the one the component registry lists for this
    // type (`.Invokable(name, &T::Member)`). False when there is none.
    virtual bool InvokeMember(std::string_view name);

private:
    Routine InvokeLater(std::string name, float seconds);

    friend class GameObject;
    friend class Runtime;
    friend class HookList;

    std::uint32_t hookMask_ = 0;
    int hookSlots_[static_cast<int>(FrameHook::Count)] = {-1, -1, -1, -1};
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    std::vector<std::pair<std::string, RoutineHandle>> invokes_;
    bool destroyCalled_ = false;  // OnDestroy ran (or was skipped for good)
};

template <typename T>
constexpr std::uint32_t Behaviour::HookMaskOf() {
    std::uint32_t mask = 0;
    auto bit = [](FrameHook hook) { return 1u << static_cast<unsigned>(hook); };
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) mask |= bit(FrameHook::FixedUpdate);
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) mask |= bit(FrameHook::Update);
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) mask |= bit(FrameHook::LateUpdate);
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Behaviour::*)()>) mask |= bit(FrameHook::OnGUI);
    return mask;
}

}  // namespace Engine
