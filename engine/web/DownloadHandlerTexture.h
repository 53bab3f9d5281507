#pragma once

#include <optional>
#include <string>

#include "engine/assets/ImageCodec.h"
#include "engine/web/DownloadHandlerBuffer.h"

namespace Engine {

// Keeps the body like DownloadHandlerBuffer and decodes a PNG or JPEG answer to RGBA on a worker
// (ImageCodec: other formats are refused, so only the two decoders the content uses see
// downloaded bytes). Texture2D::LoadImage takes the same bytes on the main thread.
class DownloadHandlerTexture : public DownloadHandlerBuffer {
public:
    std::string CompleteContent() override;

    // The decoded pixels in texture order (bottom row first); empty until a successful request is
    // done, or when decoding failed.
    const std::optional<ImagePixels>& image() const { return image_; }

private:
    std::optional<ImagePixels> image_;
};

}  // namespace Engine
