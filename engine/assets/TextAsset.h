#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace Engine {

// The bytes of a file, and the same bytes read as UTF-8 text.
class TextAsset final : public Object {
    VANTLE_TYPE(TextAsset, "Engine.TextAsset")

  public:
    TextAsset(std::string name, std::string bytes);

    std::span<const std::uint8_t> bytes() const;
    // The bytes without a leading UTF-8 byte order mark.
    std::string_view text() const;
    std::size_t dataSize() const { return bytes_.size(); }

  private:
    std::string bytes_;
};

}  // namespace Engine
