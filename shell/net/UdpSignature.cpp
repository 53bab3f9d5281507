/*
 * Signs a datagram in place by appending the secret and the other inputs just for the hash, then
 * putting the tag where they stood.
 */
#include "shell/net/UdpSignature.h"

#include <string>

namespace NetLib {

::Md5::Bytes UdpSignature::Sign(BufferBlock& datagram, std::string_view secret, std::uint64_t userId,
                                    std::int32_t bodyLength) {
    const std::int32_t bytes = datagram.Bytes();
    datagram.AppendData(secret);
    datagram.AppendData(std::to_string(userId));
    datagram.AppendData(std::to_string(bodyLength));
    datagram.AppendData(kScope);
    const ::Md5::Bytes tag = ::Md5::Of(datagram.content());
    // Returns the block to its first length; this relies on Clear leaving the stored bytes
    // untouched.
    datagram.Clear();
    datagram.Commit(bytes);
    datagram.AppendData(tag);
    return tag;
}

}  // namespace NetLib
