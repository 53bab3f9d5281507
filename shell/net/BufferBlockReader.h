#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "shell/foundation/SlistNode.h"
#include "shell/net/BufferBlock.h"
#include "shell/net/PoolEntry.h"

// A read cursor over a BufferBlock, pooled by the network manager. It borrows the block: whoever hands
// it a block keeps that block alive until the reader is released or cleared.
class BufferBlockReader : public NetLib::PoolEntry, public Orvane::List::SlistNode<BufferBlockReader> {
public:
    void Init(NetLib::BufferBlock* buf);
    std::int32_t GetTotalRead() const { return totalRead_; }
    // The next `byteNumber` bytes; nothing (and nothing consumed) when negative or more than are left.
    std::optional<std::vector<std::uint8_t>> read(std::int32_t byteNumber);
    // Throws std::out_of_range when fewer than 8 bytes are left.
    std::uint64_t readMessageId();
    std::int32_t GetLeftLength() const;
    bool End() const { return GetLeftLength() == 0; }
    void Clear() { buf_ = nullptr; }
    NetLib::BufferBlock* Buf() const { return buf_; }

private:
    const NetLib::BufferBlock& Block() const;

    NetLib::BufferBlock* buf_ = nullptr;
    std::int32_t totalRead_ = 0;
};
