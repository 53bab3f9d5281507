/*
 * Captures stack traces through a fixed chain of calls and checks the text they give. The chain
 * functions sit outside the unnamed namespace so that their symbols can be looked up by name, and
 * each passes the skip count down to the one real capture.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/StackTrace.h"

using Engine::StackTrace;

// Exported and kept out of line so that the frames exist and dladdr can name them; the empty
// asm after each call keeps it from becoming a tail jump.
[[gnu::noinline]] StackTrace CaptureInInnermost(int skip) {
    StackTrace trace = StackTrace::Capture(skip);
    asm volatile("");
    return trace;
}

[[gnu::noinline]] StackTrace CaptureThroughMiddle(int skip) {
    StackTrace trace = CaptureInInnermost(skip);
    asm volatile("");
    return trace;
}

[[gnu::noinline]] StackTrace CaptureFromOutermost(int skip) {
    StackTrace trace = CaptureThroughMiddle(skip);
    asm volatile("");
    return trace;
}

// Each level adds a frame, so the captured depth grows with the argument until the limit stops it.
[[gnu::noinline]] int CaptureDepthAfterRecursion(int levels) {
    if (levels == 0) return StackTrace::Capture().size();
    const int size = CaptureDepthAfterRecursion(levels - 1);
    asm volatile("");
    return size;
}

namespace {

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

TEST(StackTraceTest, SkipLeavesOutTheInnermostFrames) {
    // Capture itself is not listed: skip 0 starts at its direct caller, and each further step
    // drops one more frame from the inside.
    const std::vector<std::pair<int, std::string>> cases{
        {0, "CaptureInInnermost"}, {1, "CaptureThroughMiddle"}, {2, "CaptureFromOutermost"}};
    for (const auto& [skip, expectedFirst] : cases) {
        const std::string text = CaptureFromOutermost(skip).ToString();
        EXPECT_NE(FirstLine(text).find(expectedFirst), std::string::npos) << "skip " << skip << ":\n" << text;
    }
}

TEST(StackTraceTest, EachFrameNamesFunctionModuleAndOffset) {
    const std::string first = FirstLine(CaptureThroughMiddle(0).ToString());
    // The offset changes with every build, so only the text up to "0x" is fixed, together with the
    // closing bracket.
    EXPECT_EQ(first.rfind("  at CaptureInInnermost(int) (engine_runtime_tests+0x", 0), 0u) << first;
    EXPECT_EQ(first.back(), ')') << first;
}

TEST(StackTraceTest, DeepStackIsCutAtTheFrameLimit) {
    // Ten levels beyond the limit must still report exactly kMaxFrames.
    EXPECT_EQ(CaptureDepthAfterRecursion(StackTrace::kMaxFrames + 10), StackTrace::kMaxFrames);
}

TEST(StackTraceTest, DemangleReadsSymbolsAndTypesAndKeepsPlainNames) {
    // The first is a full function symbol, the second a bare type name as typeid gives it, without
    // the _Z prefix. A name that is not mangled comes back unchanged.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"_ZN6Engine10StackTrace7CaptureEi", "Engine::StackTrace::Capture(int)"},
        {"N5Shell12LuaExceptionE", "Shell::LuaException"},
        {"main", "main"},
        {"", ""},
    };
    for (const auto& [mangled, readable] : cases) EXPECT_EQ(StackTrace::Demangle(mangled.c_str()), readable);
}

}  // namespace
