#pragma once

#include <array>
#include <string>

namespace Engine {

// The return addresses of a thread's stack, symbolised on demand. Capturing costs one
// backtrace() and no allocation, so an exception can afford to take one at construction;
// the text (dladdr + demangling) is only built when someone reads it.
class StackTrace {
  public:
    static constexpr int kMaxFrames = 64;

    // The calling function's stack, its innermost `skip` frames left out (0 starts at the caller).
    [[gnu::noinline]] static StackTrace Capture(int skip = 0);
    // Capture(skip).ToString(), counted from the function calling Current.
    [[gnu::noinline]] static std::string Current(int skip = 0);

    // One frame a line: "  at <function> (<module>+0x<offset>)", innermost first.
    std::string ToString() const;
    int size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // The readable C++ name of a mangled symbol or type name; the input itself when it is not mangled.
    static std::string Demangle(const char* mangled);

  private:
    std::array<void*, kMaxFrames> frames_{};
    int count_ = 0;
};

}  // namespace Engine
