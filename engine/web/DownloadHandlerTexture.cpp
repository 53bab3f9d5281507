/*
 * Decodes the gathered body once it is complete; an AssetFormatError becomes the returned error
 * text, while other exceptions pass through.
 */
#include "engine/web/DownloadHandlerTexture.h"

#include "engine/assets/AssetFormatError.h"

namespace Engine {

std::string DownloadHandlerTexture::CompleteContent() {
    try {
        image_ = ImageCodec::Decode(data());
        return {};
    } catch (const AssetFormatError& e) {
        // Keeps image() empty after a failure.
        image_.reset();
        return std::string("Failed to decode image: ") + e.what();
    }
}

}  // namespace Engine
