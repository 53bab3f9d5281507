#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/net/TextEncoding.h"

namespace NetLib {

// A growable byte block for bodies and datagrams. The storage's size is the capacity; `Bytes` counts
// the valid bytes at its start. Capacities the block picks itself are powers of two from 1024 up, and
// the block only shrinks through Reset, so pooled requests keep their storage between uses.
//
// Sizes that callers pass are checked: a negative size, more bytes than the given data holds, a commit
// past the held room or growth past 2^30 bytes throw std::out_of_range (a Lua error for scripts).
class BufferBlock {
public:
    static constexpr std::int32_t kMinCapacity = 1024;
    static constexpr std::int32_t kMaxCapacity = 1 << 30;

    BufferBlock() = default;
    // A block of `bytes` valid zero bytes.
    explicit BufferBlock(std::int32_t bytes);
    BufferBlock(std::span<const std::uint8_t> data, std::int32_t bytes);

    // Takes a copy of the first `bytes` bytes of `data` as the block's content (capacity = `bytes`).
    void SetData(std::span<const std::uint8_t> data, std::int32_t bytes);
    void SetData(std::span<const std::uint8_t> data);
    void SetData(std::vector<std::uint8_t>&& data);
    // Text is kept as its UTF-8 bytes, without a byte-order mark.
    void SetData(std::string_view text);
    void SetData(std::string_view text, const TextEncoding& encoding);

    // Room for `bytes` more bytes after Bytes; Bytes itself is unchanged.
    void Hold(std::int32_t bytes);
    // Counts `bytes` held bytes, written through writable(), as valid.
    void Commit(std::int32_t bytes);
    void AppendData(std::span<const std::uint8_t> data, std::int32_t bytes);
    void AppendData(std::span<const std::uint8_t> data);
    void AppendData(std::string_view text);
    void AppendData(std::string_view text, const TextEncoding& encoding);
    std::string GetString() const;
    std::string GetString(const TextEncoding& encoding) const;

    void Clear() { bytes_ = 0; }
    // Drops the storage when it is larger than `max`; Bytes becomes 0 either way.
    void Reset(std::int32_t max = 0);
    // New storage of the growth size for `total`, keeping the valid bytes; a total below Bytes would
    // not hold them and throws std::out_of_range.
    void Enlarge(std::int32_t total);

    std::int32_t Bytes() const { return bytes_; }
    std::int32_t capacity() const { return static_cast<std::int32_t>(data_.size()); }
    bool hasData() const { return !data_.empty(); }
    std::span<const std::uint8_t> content() const { return {data_.data(), static_cast<std::size_t>(bytes_)}; }
    // The held room after the valid bytes.
    std::span<std::uint8_t> writable() {
        return std::span<std::uint8_t>(data_).subspan(static_cast<std::size_t>(bytes_));
    }

    // 1024 doubled until it reaches `total`.
    static std::int32_t GrowthSize(std::int32_t total);

private:
    static std::int32_t Length(std::size_t size);
    static void CheckSize(std::int32_t bytes, std::size_t available, const char* what);

    std::vector<std::uint8_t> data_;
    std::int32_t bytes_ = 0;
};

}  // namespace NetLib
