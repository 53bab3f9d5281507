#pragma once

#include <optional>
#include <string>

namespace NimboSDK {

// A sign-in result, from either sign-in path. Unset texts hold no value (nil in Lua).
struct LoginEventArgs {
    bool Result = false;
    std::optional<std::string> UserId;
    std::optional<std::string> AccessToken;
    std::optional<std::string> Name;
    std::optional<std::string> Email;
    std::optional<std::string> AuthCode;
    std::optional<std::string> Picture;
    std::optional<std::string> RawResult;
    std::optional<std::string> Log;
};

}  // namespace NimboSDK
