/*
 * Counts the received bytes and stores them while the total is at most maxBytes_; past that the
 * body is dropped and CompleteContent returns the reason.
 */
#include "shell/lua/CappedDownloadHandler.h"

#include <fmt/format.h>

void CappedDownloadHandler::ReceiveData(std::span<const std::uint8_t> chunk) {
    received_ += chunk.size();
    if (received_ > maxBytes_) {
        data_.clear();
        // clear() alone would keep the capacity allocated.
        data_.shrink_to_fit();
        return;
    }
    data_.insert(data_.end(), chunk.begin(), chunk.end());
}

std::string CappedDownloadHandler::CompleteContent() {
    if (received_ <= maxBytes_) return {};
    return fmt::format("the answer is larger than {} bytes", maxBytes_);
}
