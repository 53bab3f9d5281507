// The header block of an HTTP response as netlib reads it, one line at a time.
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzOutcome.h"
#include "netlib/src/HttpResponseLine.h"

// Cuts the input into lines and counts each as a status line taken or a line refused; blank lines
// count as neither.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        // The newline stays in the line, and an unterminated last line takes the rest, so each
        // pass removes at least one byte.
        const std::string_view line = rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1);
        rest.remove_prefix(line.size());
        std::string_view reason;
        if (netlib::HttpResponseLine::ParseStatus(line, reason) != 0) {
            if (reason.data() < line.data() || reason.data() + reason.size() > line.data() + line.size()) return 1;
            Fuzz::FuzzOutcome::Accepted();
        } else if (!netlib::HttpResponseLine::IsBlank(line)) {
            Fuzz::FuzzOutcome::Refused();
        }
    }
    return 0;
}
