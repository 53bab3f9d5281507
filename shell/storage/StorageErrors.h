#pragma once

#include <stdexcept>
#include <string>

// Misuse errors of the storage layer, thrown to the caller (the facade turns them into error classes).
namespace SQLiteHelper {

// A bad argument; the message is the rule it broke, paramName the argument.
class ArgumentException : public std::invalid_argument {
public:
    ArgumentException(const std::string& message, std::string paramName)
        : std::invalid_argument(message), paramName_(std::move(paramName)) {}
    const std::string& paramName() const { return paramName_; }

private:
    std::string paramName_;
};

// A required argument was null.
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName)
        : ArgumentException("Value cannot be null.", std::move(paramName)) {}
};

// The call does not fit the object's state.
class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The operation cannot be carried out at all.
class NotSupportedException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace SQLiteHelper
