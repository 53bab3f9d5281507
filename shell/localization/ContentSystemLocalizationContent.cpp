/*
 * Forwards loads and releases to whichever content system is current at the moment of the call.
 * When none is ready, a load still returns a handle, one that has already failed, so callers treat
 * it like any other failed load.
 */
#include "shell/localization/ContentSystemLocalizationContent.h"

#include <stdexcept>

#include "engine/bundles/ContentSystem.h"

Engine::ContentHandle<std::shared_ptr<Engine::Object>> ContentSystemLocalizationContent::Load(
    const std::string& address) {
    Engine::ContentSystem* content = Engine::ContentSystem::Current();
    if (!content || !content->initialized()) {
        auto failed = std::make_shared<Engine::ContentOperation<std::shared_ptr<Engine::Object>>>();
        failed->FailWith(std::make_exception_ptr(
            std::runtime_error("no initialised content system to load " + address + " from")));
        return failed;
    }
    return content->LoadAsset(address);
}

void ContentSystemLocalizationContent::Release(const Engine::Object& asset) {
    if (Engine::ContentSystem* content = Engine::ContentSystem::Current()) content->Release(asset);
}
