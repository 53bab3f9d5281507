#pragma once

#include <stdexcept>
#include <string>

// A settings file or override that cannot be used: names the source, the key and the rule, never a
// secret's value.
class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const std::string& message, bool fromOverride = false)
        : std::runtime_error(message), fromOverride_(fromOverride) {}

    // The problem is in a run's override (--set), not in the file.
    bool fromOverride() const { return fromOverride_; }

private:
    bool fromOverride_;
};
