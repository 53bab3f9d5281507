/*
 * Keeps a list of pairings of camera, texture and image. CreateRenderTexture first drops stale or
 * clashing pairings, then takes a temporary texture, connects both ends and records them. Removals
 * go through ReleaseWhere, so a texture is given back and its record erased together.
 */
#include "shell/ui/GraphicHelper.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

void GraphicHelper::Register() {
    Engine::ComponentRegistry::Register<GraphicHelper>();
}

template <typename Drop>
void GraphicHelper::ReleaseWhere(Drop&& drop) {
    // Runs backwards so that erasing entry i does not shift the entries still to be visited.
    for (auto i = m_renderTextureBinds.size(); i-- > 0;) {
        if (!drop(m_renderTextureBinds[i])) continue;
        Release(m_renderTextureBinds[i]);
        m_renderTextureBinds.erase(m_renderTextureBinds.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void GraphicHelper::Release(RenderTextureBind& bind) {
    // A camera that was since given another target keeps it; otherwise it is detached before the
    // texture goes back.
    if (Engine::Camera* camera = bind.camera.get(); camera && camera->targetTexture() == bind.texture) {
        camera->SetTargetTexture(nullptr);
    }
    Engine::RenderTexture::ReleaseTemporary(bind.texture);
}

bool GraphicHelper::CreateRenderTexture(Engine::Camera* camera, Engine::RawImage* image) {
    // Runs before the checks below, so a refused request still releases the old pairings.
    ReleaseWhere([&](const RenderTextureBind& b) {
        Engine::Camera* c = b.camera.get();
        Engine::RawImage* i = b.image.get();
        return (c && c == camera) || (i && i == image) || !c || !i || c->targetTexture() != b.texture ||
               i->texture() != b.texture->colorBuffer();
    });
    if (!Engine::IsAlive(camera) || !Engine::IsAlive(image)) return false;
    const Engine::Rect rect = image->rectTransform()->rect();
    const int width = static_cast<int>(rect.width), height = static_cast<int>(rect.height);
    // The sizes were cut to whole pixels: 200.7 x 0.9 becomes 200 x 0 and is refused.
    if (width < 1 || height < 1) return false;  // nothing to render into
    auto texture = Engine::RenderTexture::GetTemporary(width, height, 24);
    camera->SetTargetTexture(texture);
    camera->SetAspect(static_cast<float>(width) / static_cast<float>(height));
    image->SetTexture(texture->colorBuffer());
    image->SetColor(Engine::Color::white());
    m_renderTextureBinds.push_back({texture, camera, image});
    return true;
}

void GraphicHelper::UnloadRenderTexture(Engine::Camera* camera) {
    ReleaseWhere([&](const RenderTextureBind& b) { return b.camera.get() == camera; });
}

void GraphicHelper::OnDisable() {
    ReleaseWhere([](const RenderTextureBind&) { return true; });
}
