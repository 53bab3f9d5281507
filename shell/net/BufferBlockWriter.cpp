/*
 * Appends to a block and totals the bytes added since Init, leaving whatever the block held before
 * uncounted. Size errors surface as exceptions from the block, so both write methods return true
 * whenever they return.
 */
#include "shell/net/BufferBlockWriter.h"

#include <stdexcept>

#include "shell/net/MessageId.h"

void BufferBlockWriter::Init(NetLib::BufferBlock* buf) {
    kept_.reset();
    buf_ = buf;
    totalWrite_ = 0;
}

void BufferBlockWriter::Init(std::shared_ptr<NetLib::BufferBlock> buf) {
    Init(buf.get());
    kept_ = std::move(buf);
}

NetLib::BufferBlock& BufferBlockWriter::Block() {
    if (buf_ == nullptr) throw std::logic_error("BufferBlockWriter has no block");
    return *buf_;
}

bool BufferBlockWriter::write(std::span<const std::uint8_t> bytes) {
    NetLib::BufferBlock& block = Block();
    const std::int32_t before = block.Bytes();
    block.AppendData(bytes);
    totalWrite_ += block.Bytes() - before;
    return true;
}

bool BufferBlockWriter::writeMessageId(std::uint64_t msgID) {
    NetLib::BufferBlock& block = Block();
    // Hold has to come first: it guarantees the 8 bytes that first() takes from writable(). Commit
    // then makes them valid.
    block.Hold(NetLib::kMessageIdBytes);
    NetLib::EncodeMessageId(msgID, block.writable().first<NetLib::kMessageIdBytes>());
    block.Commit(NetLib::kMessageIdBytes);
    totalWrite_ += NetLib::kMessageIdBytes;
    return true;
}
