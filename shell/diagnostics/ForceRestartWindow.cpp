/*
 * Connects the restart window's button and label to the rest of the game: Awake subscribes the
 * click, OnDestroy undoes that, and both the text lookup and the restart go through
 * RestartWindowSeams.
 */
#include "shell/diagnostics/ForceRestartWindow.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/diagnostics/RestartWindowSeams.h"

void ForceRestartWindow::Register() {
    Engine::ComponentRegistry::Register<ForceRestartWindow>()
        .Field("m_descText", &ForceRestartWindow::m_descText)
        .Field("m_button", &ForceRestartWindow::m_button);
}

void ForceRestartWindow::Awake() {
    if (Engine::Button* button = m_button.get()) {
        clickToken_ = button->onClick().Add([this] { OnButtonClick(); });
    }
}

void ForceRestartWindow::OnDestroy() {
    // Token 0 means Awake never subscribed, for example because no button was assigned, so there
    // is nothing to remove.
    if (Engine::Button* button = m_button.get(); button != nullptr && clickToken_ != 0) {
        button->onClick().Remove(clickToken_);
    }
}

void ForceRestartWindow::SetDescText(const std::string& descKey) {
    if (Engine::Text* text = m_descText.get()) text->SetText(RestartWindowSeams::Text(descKey));
}

void ForceRestartWindow::OnButtonClick() {
    Engine::Object::Destroy(gameObject());
    RestartWindowSeams::RestartContent();
}
