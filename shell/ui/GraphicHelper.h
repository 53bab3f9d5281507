#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"
#include "shell/foundation/SingletonInScene.h"

namespace Engine {
class RenderTexture;
}

// Shows what a camera sees inside the UI: the camera renders into a temporary render texture
// of a raw image's size, which the image shows. One pairing per camera and per image; pairings
// whose camera or image went away, or that no longer render into or show their texture, are
// released on the next request. Disabling the helper releases all of them.
class GraphicHelper final : public Orvane::SingletonInSceneDontDestroy<GraphicHelper> {
    VANTLE_TYPE(GraphicHelper, "GraphicHelper")

public:
    struct RenderTextureBind {
        std::shared_ptr<Engine::RenderTexture> texture;
        Engine::Ref<Engine::Camera> camera;
        Engine::Ref<Engine::RawImage> image;
    };

    static void Register();

    bool CreateRenderTexture(Engine::Camera* camera, Engine::RawImage* image);
    void UnloadRenderTexture(Engine::Camera* camera);
    const std::vector<RenderTextureBind>& renderTextureBinds() const { return m_renderTextureBinds; }

    void OnDisable() override;

private:
    // Releases (from the last to the first) every pairing for which drop says so.
    template <typename Drop>
    void ReleaseWhere(Drop&& drop);
    static void Release(RenderTextureBind& bind);

    std::vector<RenderTextureBind> m_renderTextureBinds;
};
