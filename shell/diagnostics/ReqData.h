#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One upload unit of the error monitor: records (each a complete JSON object as text) and the
// message id of the request that carries them (0 until a request was made for it).
struct ReqData {
    std::uint64_t messageId = 0;
    std::vector<std::string> messageList;

    // {"messageId":<number>,"messageList":[<strings>]}
    std::string ToJson() const;
    // Empty text: messageId 0 and no list. Nothing for text that is not such an object.
    static std::optional<ReqData> FromJson(std::string_view text);
};
