/*
 * Keeps bytes in a vector whose size is the capacity, with a separate count of the valid ones at
 * its front. Writers either append directly, or call Hold, fill the room behind the valid bytes
 * and then Commit what they wrote. Both ways grow the storage through Enlarge, which replaces it,
 * so spans taken earlier from the block no longer hold after a growth.
 */
#include "shell/net/BufferBlock.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace NetLib {

namespace {

std::span<const std::uint8_t> TextBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

BufferBlock::BufferBlock(std::int32_t bytes) {
    CheckSize(bytes, kMaxCapacity, "BufferBlock size");
    data_.assign(static_cast<std::size_t>(bytes), 0);
    bytes_ = bytes;
}

BufferBlock::BufferBlock(std::span<const std::uint8_t> data, std::int32_t bytes) {
    SetData(data, bytes);
}

void BufferBlock::CheckSize(std::int32_t bytes, std::size_t available, const char* what) {
    // The sign is tested first, since a negative value cast to size_t would turn into a huge one.
    if (bytes < 0 || static_cast<std::size_t>(bytes) > available) {
        throw std::out_of_range(std::string(what) + " " + std::to_string(bytes) + " is outside 0.." +
                                std::to_string(available));
    }
}

std::int32_t BufferBlock::Length(std::size_t size) {
    if (size > static_cast<std::size_t>(kMaxCapacity)) {
        throw std::out_of_range("BufferBlock data of " + std::to_string(size) +
                                " bytes is over the 2^30 limit");
    }
    return static_cast<std::int32_t>(size);
}

void BufferBlock::SetData(std::span<const std::uint8_t> data, std::int32_t bytes) {
    CheckSize(bytes, data.size(), "BufferBlock.SetData bytes");
    data_.assign(data.begin(), data.end());
    bytes_ = bytes;
}

void BufferBlock::SetData(std::span<const std::uint8_t> data) {
    // Length throws before anything is assigned, so data over the limit leaves the old content as
    // it was.
    bytes_ = Length(data.size());
    data_.assign(data.begin(), data.end());
}

void BufferBlock::SetData(std::vector<std::uint8_t>&& data) {
    bytes_ = Length(data.size());
    data_ = std::move(data);
}

void BufferBlock::SetData(std::string_view text) {
    SetData(TextBytes(text));
}

void BufferBlock::SetData(std::string_view text, const TextEncoding& encoding) {
    SetData(encoding.Encode(text));
}

// A total of 3000 goes 1024, 2048, 4096 and returns 4096; a total of 0 returns 1024. The limit is
// itself a power of two, so the doubling stops there at the latest and cannot overflow.
std::int32_t BufferBlock::GrowthSize(std::int32_t total) {
    CheckSize(total, kMaxCapacity, "BufferBlock size");
    std::int32_t size = kMinCapacity;
    while (size < total) size *= 2;
    return size;
}

void BufferBlock::Hold(std::int32_t bytes) {
    // Comparing with the remaining room, not with the sum, keeps the addition below from
    // overflowing.
    CheckSize(bytes, static_cast<std::size_t>(kMaxCapacity - bytes_), "BufferBlock.Hold bytes");
    const std::int32_t total = bytes_ + bytes;
    // The empty test makes Hold(0) on a fresh block allocate the minimum capacity as well.
    if (total > capacity() || data_.empty()) Enlarge(total);
}

void BufferBlock::Commit(std::int32_t bytes) {
    // With a capacity of 1024 and 1000 valid bytes, at most 24 more can be committed.
    CheckSize(bytes, static_cast<std::size_t>(capacity() - bytes_), "BufferBlock.Commit bytes");
    bytes_ += bytes;
}

void BufferBlock::AppendData(std::span<const std::uint8_t> data, std::int32_t bytes) {
    CheckSize(bytes, data.size(), "BufferBlock.AppendData bytes");
    Hold(bytes);
    // An empty span may carry a null pointer, which memcpy must not get even for zero bytes.
    if (bytes > 0) std::memcpy(data_.data() + bytes_, data.data(), static_cast<std::size_t>(bytes));
    bytes_ += bytes;
}

void BufferBlock::AppendData(std::span<const std::uint8_t> data) {
    AppendData(data, Length(data.size()));
}

void BufferBlock::AppendData(std::string_view text) {
    AppendData(TextBytes(text));
}

void BufferBlock::AppendData(std::string_view text, const TextEncoding& encoding) {
    AppendData(std::span<const std::uint8_t>(encoding.Encode(text)));
}

std::string BufferBlock::GetString() const {
    return std::string(reinterpret_cast<const char*>(data_.data()), static_cast<std::size_t>(bytes_));
}

std::string BufferBlock::GetString(const TextEncoding& encoding) const {
    return encoding.Decode(content());
}

void BufferBlock::Reset(std::int32_t max) {
    // Swapping with an empty vector gives the memory back, where clear() would keep it allocated.
    // The default max of 0 frees whatever storage there is.
    if (capacity() > max) std::vector<std::uint8_t>().swap(data_);
    bytes_ = 0;
}

void BufferBlock::Enlarge(std::int32_t total) {
    if (total < bytes_) {
        throw std::out_of_range("BufferBlock.Enlarge total " + std::to_string(total) + " is below the " +
                                std::to_string(bytes_) + " bytes held");
    }
    std::vector<std::uint8_t> grown(static_cast<std::size_t>(GrowthSize(total)), 0);
    std::copy_n(data_.begin(), bytes_, grown.begin());
    data_.swap(grown);
}

}  // namespace NetLib
