#pragma once

#include <string_view>

namespace netlib {

// One header line of a response as libcurl hands it over, status line included, as the server
// sent it: nothing in it is trusted.
class HttpResponseLine {
public:
    // "HTTP/1.1 404 Not Found": the status, and the reason in `reason`; 0 when the line is no
    // status line.
    static int ParseStatus(std::string_view line, std::string_view& reason);
    // The empty line that ends a header block.
    static bool IsBlank(std::string_view line);

private:
    static std::string_view TrimLineEnd(std::string_view line);
};

}  // namespace netlib
