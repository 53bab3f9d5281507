// An incoming datagram: its message id, then its body as a handler's block holds it.
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/FuzzOutcome.h"
#include "shell/net/BufferBlock.h"
#include "shell/net/MessageId.h"

// Decodes the id at the front of the datagram, then stores the rest in a block, trapping if the id
// does not encode back to the same bytes or the block's length differs. Input shorter than an id
// is refused.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < static_cast<std::size_t>(NetLib::kMessageIdBytes)) {
        Fuzz::FuzzOutcome::Refused();
        return 0;
    }
    const std::uint64_t id =
        NetLib::DecodeMessageId(std::span<const std::uint8_t, NetLib::kMessageIdBytes>(data, NetLib::kMessageIdBytes));
    std::uint8_t again[NetLib::kMessageIdBytes];
    NetLib::EncodeMessageId(id, again);
    for (int i = 0; i < NetLib::kMessageIdBytes; ++i)
        if (again[i] != data[i]) __builtin_trap();
    NetLib::BufferBlock block;
    // The body is empty when the input holds just the id, and the block must then give back an
    // empty string.
    block.AppendData(std::span<const std::uint8_t>(data + NetLib::kMessageIdBytes, size - NetLib::kMessageIdBytes));
    if (block.GetString().size() != size - NetLib::kMessageIdBytes) __builtin_trap();
    Fuzz::FuzzOutcome::Accepted();
    return 0;
}
