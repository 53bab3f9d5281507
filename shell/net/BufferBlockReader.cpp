/*
 * Walks through a block's valid bytes with an offset that starts at zero on each Init. What is
 * left is worked out from the block's current byte count, so bytes appended after Init become
 * readable too. Reading without a block throws std::logic_error.
 */
#include "shell/net/BufferBlockReader.h"

#include <stdexcept>
#include <string>

#include "shell/net/MessageId.h"

void BufferBlockReader::Init(NetLib::BufferBlock* buf) {
    kept_.reset();
    buf_ = buf;
    totalRead_ = 0;
}

void BufferBlockReader::Init(std::shared_ptr<NetLib::BufferBlock> buf) {
    // The plain Init drops the kept block, so kept_ is filled only afterwards; until then the
    // parameter holds the block alive.
    Init(buf.get());
    kept_ = std::move(buf);
}

const NetLib::BufferBlock& BufferBlockReader::Block() const {
    if (buf_ == nullptr) throw std::logic_error("BufferBlockReader has no block");
    return *buf_;
}

std::int32_t BufferBlockReader::GetLeftLength() const {
    return Block().Bytes() - totalRead_;
}

std::optional<std::vector<std::uint8_t>> BufferBlockReader::read(std::int32_t byteNumber) {
    if (byteNumber < 0 || byteNumber > GetLeftLength()) return std::nullopt;
    const auto bytes =
        Block().content().subspan(static_cast<std::size_t>(totalRead_), static_cast<std::size_t>(byteNumber));
    totalRead_ += byteNumber;
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::uint64_t BufferBlockReader::readMessageId() {
    const std::int32_t left = GetLeftLength();
    // Checked before the offset moves, so a failed read consumes nothing.
    if (left < NetLib::kMessageIdBytes) {
        throw std::out_of_range("BufferBlockReader.readMessageId needs 8 bytes, " + std::to_string(left) +
                                " left");
    }
    const auto bytes =
        Block().content().subspan(static_cast<std::size_t>(totalRead_)).first<NetLib::kMessageIdBytes>();
    totalRead_ += NetLib::kMessageIdBytes;
    return NetLib::DecodeMessageId(bytes);
}
