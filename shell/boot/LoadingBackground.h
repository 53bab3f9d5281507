#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

// The loading view's background and title logo: built-in pictures put in when created (the logo
// of the current language, lowered on wide screens) and unloaded when destroyed.
class LoadingBackground final : public Engine::Behaviour {
    VANTLE_TYPE(LoadingBackground, "LoadingBackground")

public:
    static constexpr float kWideScreenTitleDrop = 100;

    static void Register();

    void Awake() override;
    void OnDestroy() override;

    Engine::Ref<Engine::RectTransform> m_bgTrans;
    Engine::Ref<Engine::Image> m_title;
    std::string m_bgImageName;

private:
    Engine::Image* background() const;
    static void Unload(Engine::Image* image);
};
