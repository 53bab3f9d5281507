#pragma once

#include <optional>
#include <string>

namespace NimboSDK {

// The install referrer's answer: the query's result code and the details, as the host gave them.
struct InstallReferrerEvent {
    int Code = 0;
    std::optional<std::string> Data;
};

}  // namespace NimboSDK
