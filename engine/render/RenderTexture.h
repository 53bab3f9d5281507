#pragma once

#include <memory>

#include "engine/assets/Texture2D.h"
#include "engine/core/Object.h"
#include "engine/render/FrameBuffer.h"

namespace Engine {

// A picture cameras and blits draw into. Drawing goes to its frame; Commit copies the frame to
// the colour buffer, the texture a raw image shows. Temporary ones come from a pool keyed by
// size and depth: a released one is handed out again instead of a new allocation.
class RenderTexture final : public Object {
    VANTLE_TYPE(RenderTexture, "Engine.RenderTexture")

public:
    // Throws std::invalid_argument for a size below 1x1 or a depth other than 0, 16, 24 or 32.
    RenderTexture(int width, int height, int depth);

    int width() const { return frame_.width(); }
    int height() const { return frame_.height(); }
    int depth() const { return depth_; }

    FrameBuffer& frame() { return frame_; }
    const FrameBuffer& frame() const { return frame_; }
    const std::shared_ptr<Texture2D>& colorBuffer() const { return colorBuffer_; }
    void Commit();

    // The target Graphics draws onto; none by default.
    static const std::shared_ptr<RenderTexture>& active();
    static void SetActive(std::shared_ptr<RenderTexture> texture);

    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth = 0);
    // Back to the pool; one not taken from it, or released twice, is ignored.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    // Released ones waiting in the pool.
    static int pooledCount();
    // Empties the pool (a scene change frees what nobody asked for again).
    static void ClearPool();

private:
    FrameBuffer frame_;
    int depth_;
    std::shared_ptr<Texture2D> colorBuffer_;
    bool temporary_ = false;
    bool inPool_ = false;
};

}  // namespace Engine
