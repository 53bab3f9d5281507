#pragma once

#include <stdexcept>

// A settings file or override that cannot be used: names the source, the key and the rule, never a
// secret's value.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
