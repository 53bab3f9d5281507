#pragma once

#include "shell/localization/LocalizationContent.h"

// Localization's assets from the process's content system (Engine::ContentSystem::Current()),
// which the boot initialises before the models load; a load without one, or before it is
// initialised, fails with that reason.
class ContentSystemLocalizationContent final : public LocalizationContent {
public:
    Engine::ContentHandle<std::shared_ptr<Engine::Object>> Load(const std::string& address) override;
    void Release(const Engine::Object& asset) override;
};
