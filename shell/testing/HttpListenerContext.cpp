/*
 * Carries one request and its growing answer between a thread that waits and a thread that writes.
 * The request fields are const and read without a lock, while the response fields and the closed
 * flag share one mutex. Setters act until Close sets the flag, which also ends WaitClosed.
 */
#include "shell/testing/HttpListenerContext.h"

#include <chrono>

HttpListenerContext::HttpListenerContext(std::string method, std::string path,
                                         std::map<std::string, std::string> headers, std::string body)
    : method_(std::move(method)), path_(std::move(path)), headers_(std::move(headers)), body_(std::move(body)) {}

// The lookup is exact, so the caller must pass the name in lower case.
std::string HttpListenerContext::header(const std::string& name) const {
    const auto it = headers_.find(name);
    return it == headers_.end() ? std::string() : it->second;
}

int HttpListenerContext::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

void HttpListenerContext::SetStatus(int status) {
    std::lock_guard lock(mutex_);
    if (!closed_) status_ = status;
}

void HttpListenerContext::SetResponseHeader(const std::string& name, const std::string& value) {
    std::lock_guard lock(mutex_);
    if (!closed_) responseHeaders_[name] = value;
}

std::map<std::string, std::string> HttpListenerContext::responseHeaders() const {
    std::lock_guard lock(mutex_);
    return responseHeaders_;
}

void HttpListenerContext::Write(const std::string& bytes) {
    std::lock_guard lock(mutex_);
    if (!closed_) output_ += bytes;
}

std::string HttpListenerContext::output() const {
    std::lock_guard lock(mutex_);
    return output_;
}

void HttpListenerContext::SetContentLength(long long length) {
    std::lock_guard lock(mutex_);
    if (!closed_) contentLength_ = length;
}

long long HttpListenerContext::contentLength() const {
    std::lock_guard lock(mutex_);
    return contentLength_;
}

void HttpListenerContext::Close() {
    {
        // Setting the flag under the lock keeps a waiter from missing it between its check and its
        // sleep.
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    closedSignal_.notify_all();
}

bool HttpListenerContext::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

bool HttpListenerContext::WaitClosed(int timeoutMs) const {
    std::unique_lock lock(mutex_);
    // The predicate absorbs spurious wake-ups and returns true at once when Close came first.
    return closedSignal_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return closed_; });
}
