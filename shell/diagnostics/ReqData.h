#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One upload unit of the error monitor: records (each a complete JSON object as text) and the
// message id of the request that carries them (0 until a request was made for it). Its stored
// text form, {"messageId":<number>,"messageList":[<strings>]}, is SavedUnitJson's.
struct ReqData {
    std::uint64_t messageId = 0;
    std::vector<std::string> messageList;
};
