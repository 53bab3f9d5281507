#pragma once

#include <memory>
#include <vector>

namespace Engine {
class RenderTexture;
class Texture2D;
}  // namespace Engine

// Composites textures into a render texture: a base copied in (scaled to fit), the others drawn
// over the whole area in order. The active render target is left empty afterwards.
class TextureBlender {
public:
    using Texture = std::shared_ptr<Engine::Texture2D>;
    using Target = std::shared_ptr<Engine::RenderTexture>;

    // src copied into texture, then dest (when given) over it. Throws std::invalid_argument
    // when texture or src is missing.
    static Target BlendTexture(const Target& texture, const Texture& src, const Texture& dest);
    // Into a new render texture of src's size without depth buffer.
    static Target BlendTexture(const Texture& src, const Texture& dest);
    // A missing texture is made at mainTexture's size; without mainTexture it comes back as given.
    static Target BlendTexture(Target texture, const Texture& mainTexture,
                               const std::vector<Texture>& textures);
    // The first of textures is the base; an empty list leaves texture as it is.
    static Target BlendTexture(const Target& texture, const std::vector<Texture>& textures);
};
