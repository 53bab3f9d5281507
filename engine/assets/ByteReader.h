#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace Engine {

// The bytes of a string (files are read into std::string).
inline std::span<const std::uint8_t> AsBytes(std::string_view bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Little-endian reads at fixed offsets of a byte range; every read is bounds-checked by the
// caller through Has().
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    bool Has(std::size_t offset, std::size_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    std::uint8_t U8(std::size_t offset) const { return bytes_[offset]; }
    std::uint16_t U16(std::size_t offset) const { return static_cast<std::uint16_t>(Le(offset, 2)); }
    std::uint32_t U32(std::size_t offset) const { return static_cast<std::uint32_t>(Le(offset, 4)); }
    std::uint64_t U64(std::size_t offset) const { return Le(offset, 8); }
    bool Matches(std::size_t offset, std::string_view tag) const {
        if (!Has(offset, tag.size())) return false;
        for (std::size_t i = 0; i < tag.size(); ++i) {
            if (bytes_[offset + i] != static_cast<std::uint8_t>(tag[i])) return false;
        }
        return true;
    }

  private:
    std::uint64_t Le(std::size_t offset, int count) const {
        std::uint64_t value = 0;
        for (int i = count - 1; i >= 0; --i)
            value = (value << 8) | bytes_[offset + static_cast<std::size_t>(i)];
        return value;
    }

    std::span<const std::uint8_t> bytes_;
};

}  // namespace Engine
