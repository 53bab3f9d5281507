#pragma once

#include <stdexcept>

// A pattern that does not compile, a subject the engine refuses (ill-formed UTF-8), a match that ran
// into its limits, an unknown group name or a bad replacement.
class RegexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
