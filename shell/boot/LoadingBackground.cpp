/*
 * Fills the two images in Awake and releases their sprites and textures in OnDestroy. A background
 * sprite that is already set is kept, while the title is replaced whenever a logo for the language
 * is found.
 */
#include "shell/boot/LoadingBackground.h"

#include <fmt/format.h>

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shell/localization/LocalizationModel.h"
#include "shell/ui/ScreenFitter.h"

namespace {

std::shared_ptr<Engine::Sprite> BuiltInPicture(const std::string& name) {
    auto sprite = Engine::Resources::Load<Engine::Sprite>(name);
    if (!sprite) Engine::Debug::LogWarning(fmt::format("[PreInitView] no built-in picture {}", name));
    return sprite;
}

}  // namespace

void LoadingBackground::Register() {
    Engine::ComponentRegistry::Register<LoadingBackground>()
        .Field("m_bgTrans", &LoadingBackground::m_bgTrans)
        .Field("m_title", &LoadingBackground::m_title)
        .Field("m_bgImageName", &LoadingBackground::m_bgImageName);
}

// The serialized reference is to the rectangle, so the image is looked up on the same game object;
// null when either is absent.
Engine::Image* LoadingBackground::background() const {
    const Engine::RectTransform* rect = m_bgTrans.get();
    return rect ? rect->gameObject()->GetComponent<Engine::Image>() : nullptr;
}

void LoadingBackground::Awake() {
    Engine::Image* bg = background();
    if (bg && !bg->sprite() && !m_bgImageName.empty()) bg->SetSprite(BuiltInPicture(m_bgImageName));
    Engine::Image* title = m_title.get();
    if (!title) return;
    auto* titleRect = dynamic_cast<Engine::RectTransform*>(title->transform());
    if (titleRect && ScreenFitter::IsWideScreen()) {
        Engine::Vector2 position = titleRect->anchoredPosition();
        // Lowering is a subtraction: a title at y 50 ends at y -50.
        position.y -= kWideScreenTitleDrop;
        titleRect->SetAnchoredPosition(position);
    }
    if (auto sprite = BuiltInPicture(LocalizationModel::GetTitleLogo())) {
        title->SetSprite(std::move(sprite));
        // The native size comes from the sprite, so this has to follow SetSprite.
        title->SetNativeSize();
    }
}

void LoadingBackground::OnDestroy() {
    Unload(background());
    Unload(m_title.get());
}

void LoadingBackground::Unload(Engine::Image* image) {
    if (!image || !image->sprite()) return;
    // This reference keeps the sprite alive after the image lets go of it, so its texture can
    // still be reached and unloaded first.
    const std::shared_ptr<Engine::Sprite> sprite = image->sprite();
    image->SetSprite(nullptr);
    if (sprite->texture()) Engine::Resources::UnloadAsset(sprite->texture().get());
    Engine::Resources::UnloadAsset(sprite.get());
}
