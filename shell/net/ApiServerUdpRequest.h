#pragma once

#include <array>
#include <optional>

#include "shell/foundation/Md5.h"
#include "shell/net/GeneralUdpRequest.h"

namespace NetLib {

// A datagram to the API server with the 16-byte MD5 tag at its end (see UdpSignature). The tag is made
// once per Init, so a datagram sent again is not tagged twice.
class ApiServerUdpRequest : public GeneralUdpRequest {
public:
    std::uint64_t UserId = 0;
    std::int32_t BodyLength = 0;
    std::optional<::Md5::Bytes> Hash;

    void Init(std::uint64_t userid, std::uint64_t messageId, std::string_view url, std::uint32_t timeout_ms,
              std::uint32_t retry);
    void Signature(std::string_view secret);

protected:
    void PrepareRequest() override;
    bool Recycle() override;
};

}  // namespace NetLib
