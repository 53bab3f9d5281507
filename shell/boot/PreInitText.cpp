/*
 * Looks up the localized text in Awake; with no label or an empty key, whatever text the label
 * already has stays.
 */
#include "shell/boot/PreInitText.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "shell/localization/PreInitLocalization.h"

void PreInitText::Register() {
    Engine::ComponentRegistry::Register<PreInitText>().Field("_text", &PreInitText::_text).Field("key", &PreInitText::key);
}

void PreInitText::Awake() {
    Engine::Text* label = _text.get();
    if (!label || key.empty()) return;
    label->SetText(PreInitLocalization::GetText(key));
}
