#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/testing/HttpListenerContext.h"

// What the testing server makes of one request before the main thread sees it: a context with
// the header names in lower case, already carrying the CORS answer headers for its origin.
class TestingRequest {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    static constexpr const char* kAllowHeaders =
        "Content-Type,X-CAF-Authorization-Token,sessionToken,X-TOKEN,customercoderoute,authorization,conntectionid,"
        "Cookie";

    // A header named twice keeps its last value.
    static std::shared_ptr<HttpListenerContext> ContextOf(std::string method, std::string path, const Headers& headers,
                                                          std::string body,
                                                          const std::vector<std::string>& allowedOrigins);
    // The "Access-Control-Allow-Origin" value for a request origin; empty: no header.
    static std::string AllowOriginFor(const std::string& origin, const std::vector<std::string>& allowed);
};
