#include "shell/boot/PreInitText.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "shell/boot/BootServices.h"

void PreInitText::Register() {
    Engine::ComponentRegistry::Register<PreInitText>().Field("_text", &PreInitText::_text).Field("key", &PreInitText::key);
}

void PreInitText::Awake() {
    Engine::Text* label = _text.get();
    if (!label || key.empty()) return;
    const BootServices::Text& text = BootServices::Current().preInitText;
    label->SetText(text ? text(key, {}) : key);
}
