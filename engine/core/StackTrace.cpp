/*
 * Records raw return addresses first and turns them into text later. Capture copies addresses into
 * a fixed array, and ToString resolves each one through DescribeFrame, which asks the dynamic
 * linker for module and symbol and passes the name to Demangle.
 */
#include "engine/core/StackTrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace Engine {

namespace {

std::string_view BaseName(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string DescribeFrame(void* address) {
    const auto pc = reinterpret_cast<std::uintptr_t>(address);
    Dl_info info{};
    // No module covers the address, so only the raw value can be printed.
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return fmt::format("  at ?? (0x{:x})", pc);
    const std::string function = info.dli_sname != nullptr ? StackTrace::Demangle(info.dli_sname) : "??";
    const auto base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    // The offset counts from the module's load base, not from the function's start.
    return fmt::format("  at {} ({}+0x{:x})", function, BaseName(info.dli_fname), pc - base);
}

}  // namespace

StackTrace StackTrace::Capture(int skip) {
    // The caller's frame is the one holding our return address. Finding it, rather than
    // counting, copes with frames a sanitizer interposes around backtrace().
    void* const intoCaller = __builtin_return_address(0);
    // The spare slots make up for leading frames that are cut off below.
    std::array<void*, kMaxFrames + 4> raw{};
    const int depth = backtrace(raw.data(), static_cast<int>(raw.size()));
    const auto end = raw.begin() + depth;
    const auto caller = std::find(raw.begin(), end, intoCaller);
    // Without a match, index 0 is taken to be Capture itself and 1 its caller.
    const int callerIndex = caller == end ? std::min(1, depth) : static_cast<int>(caller - raw.begin());
    // With the caller at 1, skip 2 and depth 10, first is 3 and 7 frames are kept.
    const int first = std::clamp(callerIndex + skip, 0, depth);
    StackTrace trace;
    trace.count_ = std::min(depth - first, kMaxFrames);
    std::copy_n(raw.begin() + first, trace.count_, trace.frames_.begin());
    return trace;
}

std::string StackTrace::Current(int skip) {
    // The extra one drops Current's own frame, which is Capture's caller here.
    return Capture(skip + 1).ToString();
}

std::string StackTrace::ToString() const {
    std::string text;
    for (int i = 0; i < count_; ++i) {
        text += DescribeFrame(frames_[static_cast<std::size_t>(i)]);
        text += '\n';
    }
    return text;
}

std::string StackTrace::Demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it must be released with free.
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

}  // namespace Engine
