#pragma once

#include <cstdint>
#include <string_view>

#include "shell/net/BufferBlock.h"
#include "shell/foundation/Md5.h"

namespace NetLib {

// The 16-byte tag of API server datagrams: MD5 of the datagram followed by the secret, the user id, the
// body length and "UDP Signature"; the datagram then carries the tag at its end.
class UdpSignature {
public:
    static constexpr std::string_view kScope = "UDP Signature";

    // Appends the tag to `datagram` and returns it.
    static ::Md5::Bytes Sign(BufferBlock& datagram, std::string_view secret, std::uint64_t userId,
                                 std::int32_t bodyLength);
};

}  // namespace NetLib
