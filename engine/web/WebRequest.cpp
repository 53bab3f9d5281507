/*
 * Carries one HTTP request from setup to result. Setters fill options_ until the request is sent,
 * after which EnsureNotSent makes them throw. SendWebRequest hands a WebTransfer to the shared
 * transfer thread, whose observer posts progress and completion to the main thread queue;
 * SendBlocking performs the transfer on the calling thread instead. Both ways end in Adopt, which
 * copies the outcome into the request. While transfer_ is set the counters come live from the
 * transfer, and afterwards from the saved final values.
 */
#include "engine/web/WebRequest.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "engine/core/MainThreadQueue.h"
#include "engine/web/DownloadHandlerBuffer.h"
#include "engine/web/DownloadHandlerTexture.h"
#include "engine/web/HttpText.h"
#include "engine/web/WebRequestAsyncOperation.h"
#include "engine/web/WebTransfer.h"
#include "engine/web/WebTransferThread.h"

namespace Engine {

namespace {

// The process-wide CA file path; the mutex guards it, and readers take a copy under the lock.
struct ProcessCaFile {
    std::mutex mutex;
    std::string path;
};

ProcessCaFile& SharedCaFile() {
    static ProcessCaFile instance;
    return instance;
}

bool IsHeaderValue(std::string_view value) {
    // The explicit length 3 makes NUL part of the set; built from the bare literal, the view would
    // end before it. A CR or LF in a value could otherwise start a new header line.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == value.npos;
}

std::optional<std::string> FindHeader(const HeaderList& headers, std::string_view name) {
    const auto it = std::find_if(headers.begin(), headers.end(),
                                 [&](const auto& header) { return EqualsIgnoreCase(header.first, name); });
    if (it == headers.end()) return std::nullopt;
    return it->second;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Create(std::string url, std::string method) {
    auto request = std::make_shared<WebRequest>(Key{}, std::move(url), std::move(method));
    request->SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return Create(std::move(url), "GET");
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url) {
    auto request = Get(std::move(url));
    // Replaces the buffer handler that Create installed.
    request->SetDownloadHandler(std::make_shared<DownloadHandlerTexture>());
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::vector<std::uint8_t> body) {
    auto request = Create(std::move(url), "PUT");
    request->SetBody(std::move(body));
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::string_view body) {
    return Put(std::move(url), std::vector<std::uint8_t>(body.begin(), body.end()));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<std::uint8_t> body,
                                             std::string_view contentType) {
    auto request = Create(std::move(url), "POST");
    request->SetBody(std::move(body));
    request->SetRequestHeader("Content-Type", contentType);
    return request;
}

void WebRequest::SetCaFile(std::string path) {
    ProcessCaFile& shared = SharedCaFile();
    const std::lock_guard lock(shared.mutex);
    shared.path = std::move(path);
}

std::string WebRequest::caFile() {
    ProcessCaFile& shared = SharedCaFile();
    const std::lock_guard lock(shared.mutex);
    return shared.path;
}

WebRequest::WebRequest(Key, std::string url, std::string method) {
    options_.redirectLimit = kDefaultRedirectLimit;
    SetUrl(std::move(url));
    SetMethod(std::move(method));
}

WebRequest::~WebRequest() {
    // Set only while an asynchronous transfer is unfinished, so a completed or blocking request
    // has nothing to abort here.
    if (transfer_) WebTransferThread::Shared().Abort(transfer_);
}

void WebRequest::EnsureNotSent() const {
    if (sent_) throw std::logic_error("The web request was already sent; it cannot be changed or sent again");
}

void WebRequest::SetUrl(std::string url) {
    EnsureNotSent();
    options_.url = std::move(url);
}

void WebRequest::SetMethod(std::string method) {
    EnsureNotSent();
    if (!IsHttpToken(method)) throw std::invalid_argument("Invalid HTTP method: \"" + method + "\"");
    options_.method = std::move(method);
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    EnsureNotSent();
    if (!IsHttpToken(name)) throw std::invalid_argument("Invalid header name: \"" + std::string(name) + "\"");
    if (!IsHeaderValue(value))
        throw std::invalid_argument("Invalid value for header " + std::string(name) + ": CR, LF or NUL");
    HeaderList& headers = options_.headers;
    const auto it = std::find_if(headers.begin(), headers.end(),
                                 [&](const auto& header) { return EqualsIgnoreCase(header.first, name); });
    // Names match without regard to case, so each name is held once: setting "content-type" after
    // "Content-Type" replaces the value and keeps the first spelling.
    if (it != headers.end()) {
        it->second = value;
    } else {
        headers.emplace_back(std::string(name), std::string(value));
    }
}

std::optional<std::string> WebRequest::GetRequestHeader(std::string_view name) const {
    return FindHeader(options_.headers, name);
}

void WebRequest::SetBody(std::vector<std::uint8_t> body) {
    EnsureNotSent();
    options_.body = std::move(body);
}

void WebRequest::SetTimeout(double seconds) {
    EnsureNotSent();
    // The negated comparison also refuses NaN, for which seconds >= 0 is false.
    if (!(seconds >= 0) || !std::isfinite(seconds))
        throw std::invalid_argument("A web request time-out must be a finite number of seconds, 0 or more");
    options_.timeoutSeconds = seconds;
}

void WebRequest::SetRedirectLimit(int limit) {
    EnsureNotSent();
    if (limit < 0) throw std::invalid_argument("A redirect limit cannot be negative");
    options_.redirectLimit = limit;
}

void WebRequest::SetRequestCaFile(std::string path) {
    EnsureNotSent();
    options_.caFile = std::move(path);
}

void WebRequest::SetDownloadHandler(std::shared_ptr<DownloadHandler> handler) {
    EnsureNotSent();
    handler_ = std::move(handler);
}

WebRequestOptions WebRequest::SentOptions() const {
    WebRequestOptions options = options_;
    // A path set on the request wins over the process-wide one. That one is read at sending, so a
    // later SetCaFile does not affect this request.
    if (options.caFile.empty()) options.caFile = caFile();
    return options;
}

WebTransferObserver WebRequest::MakeObserver() {
    // The callbacks hold the request weakly, so a queued one neither keeps it alive nor touches it
    // after destruction.
    const std::weak_ptr<WebRequest> weak = weak_from_this();
    // At most one progress update waits in the queue; it reads the latest counters when it runs.
    auto progressQueued = std::make_shared<std::atomic<bool>>(false);
    WebTransferObserver observer;
    observer.progressed = [weak, progressQueued] {
        // A true old value means an update is already queued, so many chunks between two runs of
        // the queue cost one post.
        if (progressQueued->exchange(true)) return;
        MainThreadQueue::Post([weak, progressQueued] {
            // Cleared before the counters are read: progress arriving during the refresh then
            // queues another update. Clearing it afterwards could lose that last change.
            progressQueued->store(false);
            if (const auto self = weak.lock()) self->RefreshProgress();
        });
    };
    observer.finished = [weak] {
        MainThreadQueue::Post([weak] {
            if (const auto self = weak.lock()) self->OnTransferFinished();
        });
    };
    return observer;
}

std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
    EnsureNotSent();
    // Without a shared owner the observer's weak pointer could never lock, and completion would go
    // unnoticed.
    if (weak_from_this().expired()) throw std::logic_error("A WebRequest must be owned by a std::shared_ptr");
    transfer_ = std::make_shared<WebTransfer>(SentOptions(), handler_, MakeObserver());
    // Marked only once the transfer is built, so an exception from its construction leaves the
    // request unsent.
    sent_ = true;
    auto operation = std::make_shared<WebRequestAsyncOperation>(shared_from_this());
    // Held weakly: once nobody else keeps the operation, progress and completion skip it and only
    // the request is updated.
    operation_ = operation;
    // Started last, since callbacks may come from here on and rely on transfer_ and operation_.
    WebTransferThread::Shared().Start(transfer_);
    return operation;
}

WebRequestResult WebRequest::SendBlocking() {
    EnsureNotSent();
    // The transfer is local and has no callbacks. transfer_ stays null, so Abort has no effect on
    // a blocking send.
    WebTransfer transfer(SentOptions(), handler_, {});
    sent_ = true;
    transfer.Perform();
    Adopt(transfer);
    return response_.result;
}

void WebRequest::Abort() {
    if (transfer_) WebTransferThread::Shared().Abort(transfer_);
}

void WebRequest::Adopt(WebTransfer& transfer) {
    // The counters are saved because the accessors fall back on them once transfer_ is gone.
    finalProgress_ = transfer.progress();
    finalBytes_ = transfer.downloadedBytes();
    response_ = transfer.TakeResponse();
    done_ = true;
}

void WebRequest::RefreshProgress() {
    if (!transfer_) return;
    if (const auto operation = operation_.lock()) operation->SetProgress(transfer_->progress());
}

void WebRequest::OnTransferFinished() {
    if (!transfer_) return;
    // Moving leaves transfer_ null, so the accessors switch to the final values, a repeated call
    // returns early and the destructor has nothing to abort.
    const std::shared_ptr<WebTransfer> transfer = std::move(transfer_);
    Adopt(*transfer);
    // Looked up after Adopt, so whatever the operation sets off on completion finds the response
    // in place.
    const auto operation = operation_.lock();
    if (!operation) return;
    if (response_.result == WebRequestResult::Success) {
        operation->Complete();
    } else {
        // Every result other than Success fails the operation with the response's error text.
        operation->Fail(response_.error);
    }
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    return FindHeader(response_.headers, name);
}

float WebRequest::downloadProgress() const {
    return transfer_ ? transfer_->progress() : finalProgress_;
}

std::uint64_t WebRequest::downloadedBytes() const {
    return transfer_ ? transfer_->downloadedBytes() : finalBytes_;
}

}  // namespace Engine
