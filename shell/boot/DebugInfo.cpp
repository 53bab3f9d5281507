/*
 * Keeps the base text in _info and rebuilds the whole label from it, so a new error code replaces
 * the last one and a new info text drops the code.
 */
#include "shell/boot/DebugInfo.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "shell/startup/ProjectConfig.h"

void DebugInfo::Register() {
    Engine::ComponentRegistry::Register<DebugInfo>().Field("infoText", &DebugInfo::infoText);
}

void DebugInfo::Awake() {
    SetInfo("v" + ProjectConfig::CLIENT_CODE_VERSION());
}

void DebugInfo::SetInfo(const std::string& infoStr) {
    _info = infoStr;
    Show(_info);
}

void DebugInfo::SetErrorCode(const std::string& code) {
    Show(_info + "\n" + code);
}

void DebugInfo::Show(std::string text) {
    if (Engine::Text* label = infoText.get()) label->SetText(std::move(text));
}
