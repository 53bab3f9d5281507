/*
 * Keeps the frame that is drawn into apart from the texture that is shown, and recycles temporary
 * targets through a pool shared by the whole process. GetTemporary takes a match out of the pool
 * or builds one, and ReleaseTemporary puts it back; inPool_ marks which side a target is on.
 * Pixels reach the colour buffer only through Commit.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {
namespace {

std::shared_ptr<RenderTexture>& ActiveTarget() {
    static std::shared_ptr<RenderTexture> active;
    return active;
}

std::vector<std::shared_ptr<RenderTexture>>& Pool() {
    static std::vector<std::shared_ptr<RenderTexture>> pool;
    return pool;
}

int CheckedDepth(int depth) {
    if (depth != 0 && depth != 16 && depth != 24 && depth != 32) {
        throw std::invalid_argument("RenderTexture: depth " + std::to_string(depth) +
                                    " is not 0, 16, 24 or 32");
    }
    return depth;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth)
    : frame_(width, height),
      depth_(CheckedDepth(depth)),
      colorBuffer_(std::make_shared<Texture2D>(width, height)) {
    frame_.Clear({0, 0, 0, 0});
    colorBuffer_->SetName("RenderTexture");
}

void RenderTexture::Commit() {
    colorBuffer_->LoadRawTextureData(frame_.rgba());
}

const std::shared_ptr<RenderTexture>& RenderTexture::active() {
    return ActiveTarget();
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> texture) {
    ActiveTarget() = std::move(texture);
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth) {
    auto& pool = Pool();
    const auto fits = [&](const std::shared_ptr<RenderTexture>& t) {
        return t->width() == width && t->height() == height && t->depth() == depth;
    };
    // The match is exact: a pooled 256x256 target of depth 0 does not serve a request for 256x256
    // with depth 24.
    if (auto it = std::find_if(pool.begin(), pool.end(), fits); it != pool.end()) {
        std::shared_ptr<RenderTexture> texture = *it;
        pool.erase(it);
        texture->inPool_ = false;
        // Clears the last user's pixels, as the constructor does for a new target. The colour
        // buffer keeps its old picture until the next Commit.
        texture->frame_.Clear({0, 0, 0, 0});
        return texture;
    }
    auto texture = std::make_shared<RenderTexture>(width, height, depth);
    texture->temporary_ = true;
    return texture;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture || !texture->temporary_ || texture->inPool_) return;
    texture->inPool_ = true;
    if (ActiveTarget() == texture) ActiveTarget().reset();
    Pool().push_back(texture);
}

int RenderTexture::pooledCount() {
    return static_cast<int>(Pool().size());
}

void RenderTexture::ClearPool() {
    // Whoever still holds one of these can release it again later, which a set flag would block.
    for (const auto& texture : Pool()) texture->inPool_ = false;
    Pool().clear();
}

}  // namespace Engine
