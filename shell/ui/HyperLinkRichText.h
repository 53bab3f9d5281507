#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/EventInterfaces.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace Engine {
class ITextLinks;
}

// Opens the link of its rich text that a click lands on, as a URL (the link's id).
class HyperLinkRichText final : public Engine::Behaviour, public Engine::IPointerClickHandler {
    VANTLE_TYPE(HyperLinkRichText, "HyperLinkRichText")

public:
    static constexpr const char* kCameraPath = "UIRoot(Clone)/Camera";

    static void Register();

    void Awake() override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;

    Engine::ITextLinks* richText() const;
    Engine::Canvas* canvas() const { return m_canvas.get(); }
    Engine::Camera* uiCamera() const { return m_camera.get(); }

private:
    Engine::Ref<Engine::Component> m_richText;
    Engine::Ref<Engine::Canvas> m_canvas;
    Engine::Ref<Engine::Camera> m_camera;
};
