/*
 * Turns clicks on a text into opened URLs. Awake looks up the text, canvas and camera once; each
 * click then asks the text which link lies under the pointer, and a click beside the links does
 * nothing.
 */
#include "shell/ui/HyperLinkRichText.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ITextLinks.h"

void HyperLinkRichText::Register() {
    Engine::ComponentRegistry::Register<HyperLinkRichText>();
}

void HyperLinkRichText::Awake() {
    // The first component that offers the link interface wins; it is kept as a plain component and
    // richText casts it back.
    for (Engine::Component* c : gameObject()->GetComponents<Engine::Component>()) {
        if (dynamic_cast<Engine::ITextLinks*>(c)) {
            m_richText = c;
            break;
        }
    }
    m_canvas = gameObject()->GetComponentInParent<Engine::Canvas>();
    // Looked up only here: if the object is not there yet, m_camera stays empty.
    if (Engine::GameObject* holder = Engine::GameObject::Find(kCameraPath)) {
        m_camera = holder->GetComponent<Engine::Camera>();
    }
}

Engine::ITextLinks* HyperLinkRichText::richText() const {
    return dynamic_cast<Engine::ITextLinks*>(m_richText.get());
}

void HyperLinkRichText::OnPointerClick(Engine::PointerEventData& eventData) {
    Engine::ITextLinks* text = richText();
    if (!text) return;
    if (auto link = text->FindIntersectingLink(eventData.position, m_camera.get()))
        Engine::Application::OpenURL(*link);
}
