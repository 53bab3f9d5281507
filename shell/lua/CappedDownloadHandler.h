#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/web/DownloadHandler.h"

// Keeps a body in memory up to a size; a longer answer ends the request as a data processing
// error instead of filling memory. Bodies from outside servers are bounded this way.
class CappedDownloadHandler : public Engine::DownloadHandler {
public:
    explicit CappedDownloadHandler(std::uint64_t maxBytes) : maxBytes_(maxBytes) {}

    void ReceiveData(std::span<const std::uint8_t> chunk) override;
    std::string CompleteContent() override;

    std::string text() const { return std::string(data_.begin(), data_.end()); }

private:
    std::uint64_t maxBytes_;
    std::uint64_t received_ = 0;
    std::vector<std::uint8_t> data_;
};
