/*
 * The overloads check their input, make a target where one is needed and end in Composite, which
 * does the drawing. A target passed in is drawn into and returned as the same shared object, so
 * callers holding it see the new picture. Missing input throws in the two overloads that take a
 * source and a dest, while the list overloads return the target as given.
 */
#include "shell/ui/TextureBlender.h"

#include <stdexcept>

#include "engine/assets/Texture2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

namespace {

Engine::Rect WholeOf(const Engine::RenderTexture& target) {
    return {0, 0, static_cast<float>(target.width()), static_cast<float>(target.height())};
}

// Copies base in and draws each overlay over the whole target; ends with no active target.
void Composite(const TextureBlender::Target& target, const Engine::Texture2D& base,
               const std::vector<const Engine::Texture2D*>& overlays) {
    // DrawTexture draws into the active target, so this must be set before the overlays.
    Engine::RenderTexture::SetActive(target);
    Engine::Graphics::Blit(base, *target);
    for (const Engine::Texture2D* overlay : overlays) {
        // Null overlays are skipped, which lets callers pass optional textures on unchecked.
        if (overlay) Engine::Graphics::DrawTexture(WholeOf(*target), *overlay);
    }
    Engine::RenderTexture::SetActive(nullptr);
}

}  // namespace

TextureBlender::Target TextureBlender::BlendTexture(const Target& texture, const Texture& src,
                                                    const Texture& dest) {
    if (!texture || !src)
        throw std::invalid_argument("TextureBlender.BlendTexture: the target or source is missing");
    // A missing dest becomes a null entry, and the result is then just the copied source.
    Composite(texture, *src, {dest.get()});
    return texture;
}

TextureBlender::Target TextureBlender::BlendTexture(const Texture& src, const Texture& dest) {
    // The check must come first because the new target's size is read from src.
    if (!src) throw std::invalid_argument("TextureBlender.BlendTexture: the source is missing");
    return BlendTexture(std::make_shared<Engine::RenderTexture>(src->width(), src->height(), 0), src, dest);
}

TextureBlender::Target TextureBlender::BlendTexture(Target texture, const Texture& mainTexture,
                                                    const std::vector<Texture>& textures) {
    if (!mainTexture) return texture;
    if (!texture)
        texture = std::make_shared<Engine::RenderTexture>(mainTexture->width(), mainTexture->height(), 0);
    std::vector<const Engine::Texture2D*> overlays;
    // The raw pointers stay valid during the draw because the caller's list keeps the textures
    // alive.
    for (const Texture& t : textures) overlays.push_back(t.get());
    Composite(texture, *mainTexture, overlays);
    return texture;
}

TextureBlender::Target TextureBlender::BlendTexture(const Target& texture,
                                                    const std::vector<Texture>& textures) {
    // front() needs a non-empty list. If the first entry is null, the call below returns the
    // target undrawn, even when later entries exist.
    if (textures.empty()) return texture;
    return BlendTexture(texture, textures.front(),
                        std::vector<Texture>(textures.begin() + 1, textures.end()));
}
