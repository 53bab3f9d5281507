#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/net/GeneralHttpRequest.h"

namespace NetLib {

// A POST to the API server that carries the "Signature" header (see HttpSignature). The signature is
// made at every Send, and again before a library retry when retry headers change the signed set.
class ApiServerHttpRequest : public GeneralHttpRequest {
public:
    static constexpr std::string_view SignatureHeader = "Signature";

    std::uint64_t UserId = 0;
    std::optional<std::string> Addition;
    std::int64_t ServerTime = 0;

    void Init(std::uint64_t userid, std::int64_t serverTime, std::uint64_t messageId, std::string_view url,
              std::uint32_t timeout_ms, std::uint32_t retry);
    // The header value for the current request; throws std::invalid_argument for an unparsable URL.
    std::string Signature(std::string_view header, std::string_view secret, bool retry) const;

protected:
    void PrepareRequest() override;
    void ResetRequest() override;
    bool Recycle() override;
};

}  // namespace NetLib
