/*
 * Appends each chunk in arrival order, so data_ ends as the whole body.
 */
#include "engine/web/DownloadHandlerBuffer.h"

namespace Engine {

void DownloadHandlerBuffer::ReceiveData(std::span<const std::uint8_t> chunk) {
    data_.insert(data_.end(), chunk.begin(), chunk.end());
}

}  // namespace Engine
