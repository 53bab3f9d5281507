#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace Engine {

// A remote bundle or catalog could not be fetched; carries the web request's own error text.
class RemoteProviderException : public std::runtime_error {
public:
    RemoteProviderException(const std::string& message, std::string webRequestError)
        : std::runtime_error(message), webRequestError_(std::move(webRequestError)) {}
    const std::string& webRequestError() const { return webRequestError_; }

private:
    std::string webRequestError_;
};

// The outer exception of a failed operation; the cause is nested in it (std::throw_with_nested).
class OperationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Builds "what failed" with its cause nested, as operations hand it out.
std::exception_ptr MakeOperationException(const std::string& message, std::exception_ptr cause);

// Walks the chain; the web request error of the first remote provider failure (or its message
// when it has none), empty when there is none.
std::string WebRequestErrorOf(const std::exception_ptr& chain);

// The chain's messages from the outside in, joined by ": "; "no reason given" for none.
std::string ReasonOf(const std::exception_ptr& chain);

}  // namespace Engine
