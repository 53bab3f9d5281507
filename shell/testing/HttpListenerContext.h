#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

// One request held by the server's worker until the main thread has answered it: the request as
// it came, and the response the Lua handler writes. Close() hands the response back; a context
// is closed once, and writes after that are ignored.
class HttpListenerContext {
public:
    HttpListenerContext(std::string method, std::string path, std::map<std::string, std::string> headers,
                        std::string body);

    const std::string& method() const { return method_; }
    const std::string& path() const { return path_; }
    // By lower-case name; empty when missing.
    std::string header(const std::string& name) const;
    const std::map<std::string, std::string>& headers() const { return headers_; }
    const std::string& body() const { return body_; }

    int status() const;
    void SetStatus(int status);
    void SetResponseHeader(const std::string& name, const std::string& value);
    std::map<std::string, std::string> responseHeaders() const;
    // Appends bytes to the output stream.
    void Write(const std::string& bytes);
    std::string output() const;
    void SetContentLength(long long length);
    long long contentLength() const;
    void Close();
    bool closed() const;

    // Worker side: waits for Close, at most timeoutMs; false on time-out.
    bool WaitClosed(int timeoutMs) const;

private:
    const std::string method_;
    const std::string path_;
    const std::map<std::string, std::string> headers_;
    const std::string body_;

    mutable std::mutex mutex_;
    mutable std::condition_variable closedSignal_;
    int status_ = 200;
    std::map<std::string, std::string> responseHeaders_;
    std::string output_;
    long long contentLength_ = -1;
    bool closed_ = false;
};
