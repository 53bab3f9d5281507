#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "shell/foundation/SlistNode.h"
#include "shell/net/BufferBlock.h"
#include "shell/net/PoolEntry.h"

// An append cursor over a BufferBlock, pooled by the network manager; it borrows or keeps its block
// like the reader does.
class BufferBlockWriter : public NetLib::PoolEntry, public Orvane::List::SlistNode<BufferBlockWriter> {
public:
    void Init(NetLib::BufferBlock* buf);
    // A block that the cursor keeps alive until it is cleared or released (a script's own block).
    void Init(std::shared_ptr<NetLib::BufferBlock> buf);
    std::int32_t GetTotalWrite() const { return totalWrite_; }
    bool write(std::span<const std::uint8_t> bytes);
    bool writeMessageId(std::uint64_t msgID);
    void Clear() {
        buf_ = nullptr;
        kept_.reset();
    }
    NetLib::BufferBlock* Buf() const { return buf_; }

private:
    NetLib::BufferBlock& Block();

    NetLib::BufferBlock* buf_ = nullptr;
    std::shared_ptr<NetLib::BufferBlock> kept_;
    std::int32_t totalWrite_ = 0;
};
