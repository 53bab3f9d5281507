#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/web/DecodedImage.h"
#include "engine/web/DownloadHandlerBuffer.h"

namespace Engine {

// Keeps the body like DownloadHandlerBuffer and decodes a PNG or JPEG answer to RGBA on a worker.
// Other image formats are refused, so that only the two decoders the content uses see downloaded bytes.
class DownloadHandlerTexture : public DownloadHandlerBuffer {
  public:
    std::string CompleteContent() override;

    // The decoded pixels; empty until a successful request is done, or when decoding failed.
    const std::optional<DecodedImage>& image() const { return image_; }

    // PNG or JPEG bytes to RGBA. On failure returns nothing and, when given, sets `error`.
    static std::optional<DecodedImage> Decode(std::span<const std::uint8_t> bytes,
                                              std::string* error = nullptr);

  private:
    std::optional<DecodedImage> image_;
};

}  // namespace Engine
