#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/web/DownloadHandler.h"
#include "engine/web/WebRequestOptions.h"
#include "engine/web/WebRequestResult.h"

namespace Engine {

class WebRequestAsyncOperation;
class WebTransfer;

// One HTTP(S) request: set it up, send it once, read the outcome.
//
// SendWebRequest() runs the transfer on the shared transfer thread and delivers the outcome on
// the main thread, when MainThreadQueue::Drain runs the completion: only then does isDone() turn
// true and the operation's completed event fire. SendBlocking() runs it on the calling thread.
// Requests live in a shared_ptr; releasing the last one aborts a request still in flight (its
// transfer keeps what it needs alive until libcurl lets go). Main thread only, except
// SendBlocking on a request no other thread touches. A download handler may be read once done.
//
// Servers are always verified (certificate chain and host name) against the system's trust
// store, or a CA file given for the process or for one request. Only http and https URLs are
// fetched, directly (no proxy). An "Accept-Encoding" header is both sent and honoured: the body
// arrives decoded (gzip, deflate, br, zstd); without it the body is left as the server sent it.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
    struct Key {
        explicit Key() = default;
    };

  public:
    static constexpr int kDefaultRedirectLimit = 32;

    // A request with a DownloadHandlerBuffer.
    static std::shared_ptr<WebRequest> Create(std::string url, std::string method);
    static std::shared_ptr<WebRequest> Get(std::string url);
    // A GET whose answer is decoded as a PNG or JPEG (DownloadHandlerTexture).
    static std::shared_ptr<WebRequest> GetTexture(std::string url);
    static std::shared_ptr<WebRequest> Put(std::string url, std::vector<std::uint8_t> body);
    static std::shared_ptr<WebRequest> Put(std::string url, std::string_view body);
    static std::shared_ptr<WebRequest> Post(std::string url, std::vector<std::uint8_t> body,
                                            std::string_view contentType);

    // Process-wide CA bundle (PEM) used when a request names none; empty: the system's.
    static void SetCaFile(std::string path);
    static std::string caFile();

    WebRequest(Key, std::string url, std::string method);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Settings. Each setter throws std::logic_error once the request was sent.
    const std::string& url() const { return options_.url; }
    void SetUrl(std::string url);
    const std::string& method() const { return options_.method; }
    // Throws std::invalid_argument for a method that is not an HTTP token.
    void SetMethod(std::string method);
    // Replaces a header of the same name (case-insensitive). Throws std::invalid_argument for a
    // name that is not a token or a value with CR, LF or NUL.
    void SetRequestHeader(std::string_view name, std::string_view value);
    std::optional<std::string> GetRequestHeader(std::string_view name) const;
    const std::vector<std::uint8_t>& body() const { return options_.body; }
    void SetBody(std::vector<std::uint8_t> body);
    // Seconds for the whole request; 0 waits for ever.
    double timeout() const { return options_.timeoutSeconds; }
    void SetTimeout(double seconds);
    // Redirects followed at most; 0 returns a redirect as the answer. Throws std::invalid_argument below 0.
    int redirectLimit() const { return options_.redirectLimit; }
    void SetRedirectLimit(int limit);
    // CA bundle for this request only; empty: the process-wide one.
    const std::string& requestCaFile() const { return options_.caFile; }
    void SetRequestCaFile(std::string path);
    const std::shared_ptr<DownloadHandler>& downloadHandler() const { return handler_; }
    void SetDownloadHandler(std::shared_ptr<DownloadHandler> handler);

    // Sends the request once (std::logic_error on a second send of either kind).
    std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();
    WebRequestResult SendBlocking();
    // Ends a request in flight as a connection error "Request aborted" (delivered like any completion).
    void Abort();

    // The outcome, read on the main thread.
    bool isDone() const { return done_; }
    WebRequestResult result() const { return response_.result; }
    long responseCode() const { return response_.code; }
    const std::string& error() const { return response_.error; }
    const HeaderList& responseHeaders() const { return response_.headers; }
    // The first response header of that name (case-insensitive).
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    // Share of the body received (0 while its length is unknown; 1 once done with success).
    float downloadProgress() const;
    std::uint64_t downloadedBytes() const;

  private:
    void EnsureNotSent() const;
    WebRequestOptions SentOptions() const;
    WebTransferObserver MakeObserver();
    void RefreshProgress();
    void OnTransferFinished();
    void Adopt(WebTransfer& transfer);

    WebRequestOptions options_;
    std::shared_ptr<DownloadHandler> handler_;
    bool sent_ = false;
    bool done_ = false;
    WebResponse response_;
    float finalProgress_ = 0;
    std::uint64_t finalBytes_ = 0;
    std::shared_ptr<WebTransfer> transfer_;  // while in flight
    std::weak_ptr<WebRequestAsyncOperation> operation_;
};

}  // namespace Engine
