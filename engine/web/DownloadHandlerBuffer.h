#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/web/DownloadHandler.h"

namespace Engine {

// Keeps the whole body in memory, as bytes and as text.
class DownloadHandlerBuffer : public DownloadHandler {
  public:
    void ReceiveData(std::span<const std::uint8_t> chunk) override;

    const std::vector<std::uint8_t>& data() const { return data_; }
    // The body's bytes as a string (UTF-8 text is passed through unchanged).
    std::string text() const { return std::string(data_.begin(), data_.end()); }

  private:
    std::vector<std::uint8_t> data_;
};

}  // namespace Engine
