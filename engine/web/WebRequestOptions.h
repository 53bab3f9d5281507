#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/web/WebRequestResult.h"

namespace Engine {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// What a request asks for, copied when it is sent.
struct WebRequestOptions {
    std::string url;
    std::string method;
    HeaderList headers;
    std::vector<std::uint8_t> body;
    double timeoutSeconds = 0;  // 0: none
    int redirectLimit = 0;      // 0: redirects are answers, not followed
    std::string caFile;         // empty: the system's trust store
};

// How a request ended.
struct WebResponse {
    WebRequestResult result = WebRequestResult::InProgress;
    long code = 0;
    std::string error;
    HeaderList headers;  // of the last answer when redirects were followed
};

// Called on the thread driving a transfer; they must not touch the request directly.
struct WebTransferObserver {
    std::function<void()> progressed;
    std::function<void()> finished;
};

}  // namespace Engine
