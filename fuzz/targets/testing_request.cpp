// A request to the automated testing server as our code takes it (cpp-httplib has read the HTTP
// already): the handler's context, the CORS answer for its origin against the allowed list, the
// body lines as download names that must stay inside the test folder, the body written back as
// ASCII text. Input: "METHOD PATH" on the first line, then "Name: value" lines, an empty line,
// the body.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzOutcome.h"
#include "shell/testing/AutoTestingServer.h"
#include "shell/testing/TestFolderPath.h"
#include "shell/testing/TestingRequest.h"

namespace {

const std::vector<std::string> kAllowed = {"http://127.0.0.1:8080", "http://localhost:8080"};
const std::filesystem::path kFolder = "/data/AutoTesting";

std::string_view TakeLine(std::string_view& rest) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return line;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The request's CORS answer: "*" without an origin, the origin itself when allowed, else none.
bool CorsAllowed(const HttpListenerContext& context, const std::string& origin) {
    const auto headers = context.responseHeaders();
    const auto allow = headers.find("Access-Control-Allow-Origin");
    const bool listed = std::find(kAllowed.begin(), kAllowed.end(), origin) != kAllowed.end();
    if (origin.empty() || listed) {
        if (allow == headers.end() || allow->second != (origin.empty() ? "*" : origin)) __builtin_trap();
        return true;
    }
    if (allow != headers.end()) __builtin_trap();
    return false;
}

void CheckDownloadName(std::string_view name) {
    const auto target = TestFolderPath::Resolve(kFolder, name);
    if (!target) {
        Fuzz::FuzzOutcome::Refused();
        return;
    }
    const std::string inside = target->lexically_normal().string();
    if (inside.rfind(kFolder.string() + "/", 0) != 0 || inside.size() <= kFolder.string().size() + 1) __builtin_trap();
    Fuzz::FuzzOutcome::Accepted();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view requestLine = TakeLine(rest);
    const std::size_t space = requestLine.find(' ');
    if (space == std::string_view::npos) return 0;
    TestingRequest::Headers headers;
    std::string origin;
    for (std::string_view line = TakeLine(rest); !line.empty(); line = TakeLine(rest)) {
        const std::size_t colon = line.find(": ");
        if (colon == std::string_view::npos) continue;
        headers.emplace_back(line.substr(0, colon), line.substr(colon + 2));
        if (Lower(line.substr(0, colon)) == "origin") origin = line.substr(colon + 2);
    }
    const std::string body(rest);
    const auto context = TestingRequest::ContextOf(std::string(requestLine.substr(0, space)),
                                                   std::string(requestLine.substr(space + 1)), headers, body, kAllowed);
    if (context->body() != body || context->header("origin") != origin) __builtin_trap();
    for (const auto& [name, value] : context->headers())
        if (name != Lower(name)) __builtin_trap();
    if (CorsAllowed(*context, origin)) {
        Fuzz::FuzzOutcome::Accepted();
    } else {
        Fuzz::FuzzOutcome::Refused();
    }
    for (std::string_view lines = body; !lines.empty();) CheckDownloadName(TakeLine(lines));
    AutoTestingServer::FillResponseWithStr(*context, body);
    const std::string output = context->output();
    if (output.size() != body.size() || context->contentLength() != static_cast<long long>(body.size())) __builtin_trap();
    for (const char c : output)
        if (static_cast<unsigned char>(c) > 0x7F) __builtin_trap();
    return 0;
}
