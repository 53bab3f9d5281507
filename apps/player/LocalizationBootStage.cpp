/*
 * Runs the localization part of the boot as a coroutine and then opens the game screen next to the
 * boot scene. Boot stores the screen's name in a process-wide string, which the static Restart and
 * the scene-loaded handler read, since neither has a stage object to ask. Each load of that screen
 * triggers ShowTitleLogo, so a restart after a language change also refreshes the logo.
 */
#include "apps/player/LocalizationBootStage.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/bundles/ContentSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shell/localization/GameTextModel.h"
#include "shell/localization/LocalizationModel.h"

namespace Player {
namespace {

// Empty until a stage with a screenScene has finished its text setup; Restart returns null up to
// then.
std::string& ScreenScene() {
    static std::string name;
    return name;
}

// What the loading view's background does with the logo: the picture at its own pixel size.
void ShowTitleLogo(Engine::Scene* scene, Engine::LoadSceneMode) {
    // The handler hears about other scenes too, the boot scene among them, and must leave those
    // alone.
    if (!scene || scene->name() != ScreenScene()) return;
    Engine::GameObject* logo = Engine::GameObject::Find("TitleLogo");
    auto* image = logo ? logo->GetComponent<Engine::Image>() : nullptr;
    if (!image) return;
    const std::string key = LocalizationModel::GetTitleLogo();
    auto sprite = Engine::Resources::Load<Engine::Sprite>(key);
    if (!sprite) {
        Engine::Debug::LogError("[Player] no title logo " + key);
        return;
    }
    image->SetSprite(sprite);
    // Has to follow SetSprite, because the native size is that of the sprite just set.
    image->SetNativeSize();
}

}  // namespace

void LocalizationBootStage::Register() {
    Engine::ComponentRegistry::Register<LocalizationBootStage>().Field("screenScene",
                                                                       &LocalizationBootStage::screenScene);
}

std::shared_ptr<Engine::AsyncOperation> LocalizationBootStage::Restart() {
    if (ScreenScene().empty()) return nullptr;
    Engine::Scene* open = Engine::SceneManager::GetSceneByName(ScreenScene());
    // Nothing to close, as on the first start, so the load's own operation is returned.
    if (!open) return Engine::SceneManager::LoadSceneAsync(ScreenScene(), Engine::LoadSceneMode::Additive);
    // Stands for the unload and the load together, so a caller waiting on it resumes only when the
    // new screen is there or its load has failed.
    auto done = std::make_shared<Engine::AsyncOperation>();
    Engine::SceneManager::UnloadSceneAsync(open)->completed().Add([done](Engine::AsyncOperation&) {
        Engine::SceneManager::LoadSceneAsync(ScreenScene(), Engine::LoadSceneMode::Additive)
            ->completed()
            .Add([done](Engine::AsyncOperation& load) {
                if (load.failed())
                    done->Fail(load.error());
                else
                    done->Complete();
            });
    });
    return done;
}

void LocalizationBootStage::Start() {
    StartCoroutine(Boot());
}

Engine::Routine LocalizationBootStage::Boot() {
    // The boot routine initialises the content system before the localization stage.
    if (Engine::ContentSystem* content = Engine::ContentSystem::Current()) {
        // A failure is logged and the boot goes on, so the screen still opens.
        if (const auto init = content->Initialize(); init->status() != Engine::OperationStatus::Succeeded)
            Engine::Debug::LogError("[Player] content: " + init->error());
    }
    // The texts wait for the language model to finish; a model that does not exist is skipped.
    if (LocalizationModel* model = LocalizationModel::Instance()) co_await model->Init();
    if (GameTextModel* texts = GameTextModel::Instance()) co_await texts->Init();
    if (screenScene.empty()) co_return;
    // The static initialiser runs once per process, so a second stage does not add a second
    // handler.
    static const bool hooked = [] {
        Engine::SceneManager::sceneLoaded().Add(&ShowTitleLogo);
        return true;
    }();
    (void)hooked;
    // Name and handler must both be in place before Restart: it reads the name, and the handler
    // has to see this first load.
    ScreenScene() = screenScene;
    Restart();
}

}  // namespace Player
