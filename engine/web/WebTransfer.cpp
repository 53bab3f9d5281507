/*
 * Runs one HTTP exchange on a libcurl easy handle and turns its end into a WebResponse. The
 * constructor sets up the whole handle, and libcurl then calls back with `this` as user data, so
 * the object must stay alive while the handle is in use. Header lines, body chunks and byte counts
 * arrive through those callbacks. Whoever drives the handle must call FinishTransport first, which
 * settles the result and frees the handle, then CompleteContent, which can still turn a success
 * into a failure, and last NotifyFinished. Perform does the first two itself.
 */
#include "engine/web/WebTransfer.h"

#include <cmath>
#include <exception>
#include <mutex>
#include <new>
#include <span>
#include <stdexcept>
#include <string_view>

#include "engine/web/HttpText.h"

namespace Engine {

namespace {

// If the start fails, the exception leaves the flag unset, so the next transfer tries again.
void EnsureCurlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("libcurl failed to start");
    });
}

// The view points at literals or libcurl's own constant strings, so it needs no owner. The TLS
// failures share one text.
std::string_view Summary(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_CONNECT:
            return "Cannot connect to destination host";
        case CURLE_COULDNT_RESOLVE_HOST:
            return "Cannot resolve destination host";
        case CURLE_OPERATION_TIMEDOUT:
            return "Request timeout";
        case CURLE_TOO_MANY_REDIRECTS:
            return "Redirect limit exceeded";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
            return "Unable to complete SSL connection";
        case CURLE_URL_MALFORMAT:
            return "Malformed URL";
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "Unsupported protocol";
        case CURLE_BAD_CONTENT_ENCODING:
            return "Failed to decode the content encoding";
        default:
            return curl_easy_strerror(code);
    }
}

// A short text callers can match on, then libcurl's own detail.
std::string Describe(CURLcode code, const char* detail) {
    // An empty detail leaves the summary alone; otherwise the two are joined, as in "Request
    // timeout: " followed by libcurl's text.
    std::string text(Summary(code));
    const std::string_view more = TrimHttpSpace(detail);
    if (!more.empty()) text.append(": ").append(more);
    return text;
}

// POST and PUT count even with an empty body, so that a length of 0 is still declared.
bool SendsBody(const WebRequestOptions& options) {
    return !options.body.empty() || options.method == "POST" || options.method == "PUT";
}

}  // namespace

WebTransfer::WebTransfer(WebRequestOptions options, std::shared_ptr<DownloadHandler> handler,
                         WebTransferObserver observer)
    : options_(std::move(options)), handler_(std::move(handler)), observer_(std::move(observer)) {
    EnsureCurlInitialised();
    easy_ = curl_easy_init();
    if (!easy_) throw std::runtime_error("libcurl could not create a transfer");
    // The destructor does not run when a constructor throws, so the handle and the list built so
    // far are freed here.
    try {
        Configure();
    } catch (...) {
        curl_easy_cleanup(easy_);
        curl_slist_free_all(headerList_);
        throw;
    }
}

WebTransfer::~WebTransfer() {
    // The handle is null once FinishTransport has run. It goes before the header list because
    // libcurl keeps a pointer to that list.
    if (easy_) curl_easy_cleanup(easy_);
    curl_slist_free_all(headerList_);
}

template <typename T>
void WebTransfer::Set(CURLoption option, T value) {
    // curl_easy_setopt is variadic and converts nothing, so T must have exactly the type the
    // option expects; a plain int where a long is read is undefined.
    if (const CURLcode code = curl_easy_setopt(easy_, option, value); code != CURLE_OK)
        throw std::runtime_error(std::string("libcurl refused an option: ") + curl_easy_strerror(code));
}

void WebTransfer::Configure() {
    Set(CURLOPT_URL, options_.url.c_str());
    // Keeps libcurl from using signals for timeouts, which is unsafe with several threads.
    Set(CURLOPT_NOSIGNAL, 1L);
    // Web requests speak HTTP(S) only, also after a redirect, and go straight to the host:
    // proxy settings of the environment are not ours to follow.
    Set(CURLOPT_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_PROXY, "");
    Set(CURLOPT_ERRORBUFFER, static_cast<void*>(errorBuffer_));

    ConfigureMethod();
    ConfigureHeaders();

    // 2.5 becomes 2500 ms. 0.0004 would round to 0, which libcurl takes as no timeout, so the
    // minimum is 1 ms.
    if (options_.timeoutSeconds > 0)
        Set(CURLOPT_TIMEOUT_MS, std::max(1L, std::lround(options_.timeoutSeconds * 1000.0)));
    // With a limit of 0 a 302 comes back as the answer and counts as a success; with 3, a fourth
    // redirect ends in CURLE_TOO_MANY_REDIRECTS.
    Set(CURLOPT_FOLLOWLOCATION, options_.redirectLimit > 0 ? 1L : 0L);
    Set(CURLOPT_MAXREDIRS, static_cast<long>(options_.redirectLimit));

    // Servers are always verified (chain and host name); tests bring their own authority.
    Set(CURLOPT_SSL_VERIFYPEER, 1L);
    Set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caFile.empty()) Set(CURLOPT_CAINFO, options_.caFile.c_str());

    Set(CURLOPT_WRITEFUNCTION, &WebTransfer::OnBody);
    Set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    Set(CURLOPT_HEADERFUNCTION, &WebTransfer::OnHeader);
    Set(CURLOPT_HEADERDATA, static_cast<void*>(this));
    Set(CURLOPT_XFERINFOFUNCTION, &WebTransfer::OnProgress);
    Set(CURLOPT_XFERINFODATA, static_cast<void*>(this));
    // Progress callbacks are off by default; without this OnProgress would not be called.
    Set(CURLOPT_NOPROGRESS, 0L);
}

void WebTransfer::ConfigureMethod() {
    const std::string& method = options_.method;
    if (method == "GET") {
        Set(CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        // Changing just the verb to HEAD would leave libcurl waiting for a body that does not
        // come.
        Set(CURLOPT_NOBODY, 1L);
    } else if (method == "POST") {
        Set(CURLOPT_POST, 1L);
    } else {
        // Replaces the verb text alone. A PUT therefore sends its body through the POST fields
        // below.
        Set(CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    if (SendsBody(options_)) {
        // The explicit size lets the body contain zero bytes. libcurl does not copy the fields, so
        // options_.body must stay unchanged until the transfer ends.
        Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options_.body.size()));
        // libcurl only reads the fields; an empty body still needs a valid pointer.
        const void* fields = options_.body.empty() ? static_cast<const void*>("") : options_.body.data();
        Set(CURLOPT_POSTFIELDS, fields);
    }
}

void WebTransfer::ConfigureHeaders() {
    const auto append = [this](const std::string& line) {
        // A failed append returns null and leaves the old list intact, so headerList_ is
        // overwritten only on success and can still be freed.
        curl_slist* const grown = curl_slist_append(headerList_, line.c_str());
        if (!grown) throw std::bad_alloc();
        headerList_ = grown;
    };
    bool hasContentType = false;
    for (const auto& [name, value] : options_.headers) {
        // libcurl decodes only the encodings it was asked for itself; it then sends the header too.
        if (EqualsIgnoreCase(name, "Accept-Encoding")) {
            // An empty value is skipped because libcurl would read it as a request for every
            // encoding it supports.
            if (!value.empty()) Set(CURLOPT_ACCEPT_ENCODING, value.c_str());
            continue;
        }
        hasContentType = hasContentType || EqualsIgnoreCase(name, "Content-Type");
        // "Name;" is libcurl's way to send a header with an empty value.
        append(value.empty() ? name + ";" : name + ": " + value);
    }
    // Without this libcurl would label the body as a URL-encoded form.
    if (SendsBody(options_) && !hasContentType) append("Content-Type: application/octet-stream");
    append("Expect:");  // no 100-continue round trip before a body
    Set(CURLOPT_HTTPHEADER, static_cast<void*>(headerList_));
}

std::size_t WebTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<WebTransfer*>(self);
    const std::size_t length = size * count;
    // With no handler the body is discarded, but reported as consumed so the transfer goes on.
    if (!transfer.handler_) return length;
    // An exception must not unwind through libcurl's C frames, so its text is kept for
    // FinishTransport.
    try {
        transfer.handler_->ReceiveData(std::span(reinterpret_cast<const std::uint8_t*>(data), length));
    } catch (const std::exception& e) {
        transfer.handlerError_ = e.what();
        return 0;  // libcurl stops the transfer with a write error
    }
    return length;
}

std::size_t WebTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<WebTransfer*>(self);
    const std::size_t length = size * count;
    const std::string_view line = TrimHttpSpace(std::string_view(data, length));
    if (line.starts_with("HTTP/")) {
        // A new answer (after a redirect): only the last one's headers are kept.
        transfer.statusLine_ = line;
        transfer.response_.headers.clear();
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        transfer.response_.headers.emplace_back(std::string(TrimHttpSpace(line.substr(0, colon))),
                                                std::string(TrimHttpSpace(line.substr(colon + 1))));
    }
    return length;
}

int WebTransfer::OnProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<WebTransfer*>(self);
    const auto received = static_cast<std::uint64_t>(now);
    // libcurl also calls this when nothing has moved; the observer hears of changed counts only.
    // Returning non-zero would stop the transfer.
    if (received == transfer.downloaded_.load(std::memory_order_relaxed)) return 0;
    transfer.downloaded_.store(received, std::memory_order_relaxed);
    // 500 of 2000 bytes gives 0.25. The total is 0 while the length is unknown, and the share then
    // stays as it was.
    if (total > 0) transfer.progress_.store(static_cast<float>(now) / static_cast<float>(total));
    if (transfer.observer_.progressed) transfer.observer_.progressed();
    return 0;
}

void WebTransfer::FinishTransport(CURLcode code, bool aborted) {
    long status = 0;
    // Must be read before the handle is freed; it stays 0 when no answer came.
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    response_.code = status;
    // The order matters: an abort arrives with CURLE_OK, and a handler failure arrives as a write
    // error that would otherwise pass for a connection error.
    if (aborted) {
        response_.result = WebRequestResult::ConnectionError;
        response_.error = "Request aborted";
    } else if (!handlerError_.empty()) {
        response_.result = WebRequestResult::DataProcessingError;
        response_.error = "Failed to receive data: " + handlerError_;
    } else if (code != CURLE_OK) {
        response_.result = WebRequestResult::ConnectionError;
        response_.error = Describe(code, errorBuffer_);
    } else if (status >= 400) {
        response_.result = WebRequestResult::ProtocolError;
        response_.error = statusLine_.empty() ? "HTTP " + std::to_string(status) : statusLine_;
    } else {
        response_.result = WebRequestResult::Success;
    }
    curl_easy_cleanup(easy_);
    // Keeps the destructor from freeing the handle twice, and makes easy() null so that a late
    // abort finds no running transfer.
    easy_ = nullptr;
}

void WebTransfer::CompleteContent() {
    if (response_.result != WebRequestResult::Success) return;
    // Covers answers whose length was unknown, and empty ones, where no share was ever stored.
    progress_.store(1.0f);
    if (!handler_) return;
    std::string error;
    try {
        error = handler_->CompleteContent();
    } catch (const std::exception& e) {
        error = e.what();
    }
    // An empty string from the handler means it accepted the body. On failure the status code
    // stays, so a 200 can carry DataProcessingError.
    if (!error.empty()) {
        response_.result = WebRequestResult::DataProcessingError;
        response_.error = std::move(error);
    }
}

void WebTransfer::NotifyFinished() const {
    if (observer_.finished) observer_.finished();
}

void WebTransfer::Perform() {
    // The handle is gone after this, so a transfer can be performed once. The observer's finished
    // callback is not called on this path.
    FinishTransport(curl_easy_perform(easy_));
    CompleteContent();
}

}  // namespace Engine
