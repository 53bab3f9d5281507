#pragma once

#include <string>
#include <string_view>

// Text helpers for the shell and the scripts.
class StringHelper {
public:
    // MD5 of the text's bytes (UTF-8) as 32 lower-case hexadecimal digits.
    static std::string GetMD5(std::string_view msg);
    // The message as it is: a hook where a build may rewrite Lua tracebacks before they are shown.
    static std::string ReplaceTraceBack(std::string_view msg);
};
