/*
 * Builds the context for one request: header names are lowered first, because the origin is then
 * looked up as "origin", and the answer headers are set on the result. An unlisted origin still
 * gets a context, only without the allow-origin header.
 */
#include "shell/testing/TestingRequest.h"

#include <algorithm>
#include <cctype>
#include <map>

std::shared_ptr<HttpListenerContext> TestingRequest::ContextOf(std::string method, std::string path,
                                                               const Headers& headers, std::string body,
                                                               const std::vector<std::string>& allowedOrigins) {
    std::map<std::string, std::string> lowered;
    for (const auto& [name, value] : headers) {
        std::string lower = name;
        // The cast matters: tolower is undefined for negative values other than EOF, which a plain
        // char can hold.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        lowered[lower] = value;
    }
    auto context =
        std::make_shared<HttpListenerContext>(std::move(method), std::move(path), std::move(lowered), std::move(body));
    if (const std::string allow = AllowOriginFor(context->header("origin"), allowedOrigins); !allow.empty()) {
        context->SetResponseHeader("Access-Control-Allow-Origin", allow);
    }
    context->SetResponseHeader("Access-Control-Allow-Headers", kAllowHeaders);
    context->SetResponseHeader("Access-Control-Allow-Credentials", "true");
    context->SetResponseHeader("Access-Control-Allow-Methods", "GET, POST, DELETE, PUT, OPTIONS");
    return context;
}

std::string TestingRequest::AllowOriginFor(const std::string& origin, const std::vector<std::string>& allowed) {
    if (origin.empty()) return "*";
    // A listed origin is echoed exactly, as browsers reject "*" for requests with credentials.
    return std::find(allowed.begin(), allowed.end(), origin) != allowed.end() ? origin : std::string();
}
