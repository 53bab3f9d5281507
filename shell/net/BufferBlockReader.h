#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "shell/foundation/SlistNode.h"
#include "shell/net/BufferBlock.h"
#include "shell/net/PoolEntry.h"

// A read cursor over a BufferBlock, pooled by the network manager. A block given by plain pointer is
// borrowed (a request's own body, which lives as long as the manager); a shared one, such as a block
// that a script made, is kept alive by the reader until it is released or cleared.
class BufferBlockReader : public NetLib::PoolEntry, public Orvane::List::SlistNode<BufferBlockReader> {
public:
    void Init(NetLib::BufferBlock* buf);
    // A block that the cursor keeps alive until it is cleared or released (a script's own block).
    void Init(std::shared_ptr<NetLib::BufferBlock> buf);
    std::int32_t GetTotalRead() const { return totalRead_; }
    // The next `byteNumber` bytes; nothing (and nothing consumed) when negative or more than are left.
    std::optional<std::vector<std::uint8_t>> read(std::int32_t byteNumber);
    // Throws std::out_of_range when fewer than 8 bytes are left.
    std::uint64_t readMessageId();
    std::int32_t GetLeftLength() const;
    bool End() const { return GetLeftLength() == 0; }
    void Clear() {
        buf_ = nullptr;
        kept_.reset();
    }
    NetLib::BufferBlock* Buf() const { return buf_; }

private:
    const NetLib::BufferBlock& Block() const;

    NetLib::BufferBlock* buf_ = nullptr;
    std::shared_ptr<NetLib::BufferBlock> kept_;
    std::int32_t totalRead_ = 0;
};
