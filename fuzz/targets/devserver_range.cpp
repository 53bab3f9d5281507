// The development server's Range header: the first 8 bytes are the representation's size, the
// rest the header.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "apps/devserver/ByteRange.h"
#include "fuzz/FuzzOutcome.h"

// Splits the input into a size and a header, parses one against the other and traps on a partial
// range that is reversed or runs past the end. Input too short for the size is dropped uncounted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint64_t bytes = 0;
    if (size < sizeof bytes) return 0;
    std::memcpy(&bytes, data, sizeof bytes);
    // Keeps the size below 2^40, so 2^40 + 5 becomes 5.
    bytes %= std::uint64_t{1} << 40;
    const std::string_view header(reinterpret_cast<const char*>(data) + sizeof bytes, size - sizeof bytes);
    using Kind = DevServer::RangeRequest::Kind;
    const auto request = DevServer::RangeRequest::Parse(header, bytes);
    if (request.kind == Kind::Partial) {
        if (request.range.first > request.range.last || request.range.last >= bytes) __builtin_trap();
        Fuzz::FuzzOutcome::Accepted();
    } else if (request.kind == Kind::Unsatisfiable || !header.empty()) {
        Fuzz::FuzzOutcome::Refused();
    }
    return 0;
}
