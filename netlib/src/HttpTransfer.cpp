/*
 * Runs one HTTP attempt after another on a single reused libcurl easy handle. Prepare sets the
 * options while the I/O thread does not hold the transfer; libcurl then calls OnHeader, OnBody and
 * OnRead on that thread, and they stage events tagged with the attempt number. Upload bytes go the
 * other way: OnRead asks for them with an event and pauses, FeedUpload stores them, and the next
 * OnRead copies them out. The queue's lock guards this upload state, which both threads use.
 * Result texts and addresses are read from the handle once the attempt is over.
 */
#include "netlib/src/HttpTransfer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "netlib/src/EventQueue.h"
#include "netlib/src/HttpResponseLine.h"
#include "netlib/src/UrlParts.h"

namespace netlib {
namespace {

constexpr size_t kUploadChunk = 64 * 1024;

// Compares without regard to case and wants a separator right after the name, so "Expect-CT: x"
// does not pass for "Expect". The semicolon is libcurl's way to write a header with an empty
// value. The size check keeps line[name.size()] in range.
bool StartsWithName(std::string_view line, std::string_view name) {
    if (line.size() <= name.size()) return false;
    const char separator = line[name.size()];
    if (separator != ':' && separator != ';') return false;
    return std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// Expects a line that StartsWithName has matched: without a separator, npos + 1 wraps to 0 and the
// whole line would come back as the value.
std::string_view HeaderValue(std::string_view line) {
    std::string_view value = line.substr(line.find_first_of(":;") + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    return value;
}

}  // namespace

int32_t ResultOf(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return NETLIB_RESULT_SUCCEEDED;
        case CURLE_OPERATION_TIMEDOUT:
            return NETLIB_RESULT_TIMEOUT;
        default:
            return NETLIB_RESULT_ERROR;
    }
}

HttpTransfer::~HttpTransfer() {
    curl_slist_free_all(headers_);
    curl_slist_free_all(resolve_);
    curl_slist_free_all(connectTo_);
    if (easy_ != nullptr) curl_easy_cleanup(easy_);
}

bool HttpTransfer::Prepare(const HttpSettings& settings, const Plan& plan, bool headers, bool body,
                           EventQueue& queue, std::string& error) {
    lostDone_.store(-1);  // a code lost in an earlier attempt or run is not this attempt's
    if (easy_ == nullptr) {
        easy_ = curl_easy_init();
        if (easy_ == nullptr) {
            error = "libcurl could not make a transfer";
            return false;
        }
        SetFixedOptions();
    } else if (caFile_ != plan.caFile && plan.caFile.empty()) {
        // libcurl has no "back to the default" for the CA file: start from a fresh handle state.
        curl_easy_reset(easy_);
        // The reset dropped the callbacks, the error buffer and the protocol limit along with the
        // CA file, so they have to be set again.
        SetFixedOptions();
    }
    queue_ = &queue;
    // Events still queued under the old number no longer match and are dropped by
    // HttpEngine::Deliver.
    ++attempt_;
    errorBuffer_[0] = '\0';
    skippingInterim_ = false;
    deliverHeaders_ = headers;
    deliverBody_ = body;
    pendingBytes_ = 0;
    {
        auto lock = queue.Lock();
        upload_.clear();
        uploadOffset_ = 0;
        uploadFed_ = 0;
        // -1 stands for no declared length: UploadRoom then offers the whole chunk each time, and
        // the upload ends only when FeedUpload is given zero bytes.
        uploadLength_ = settings.upload == UploadMode::Streamed ? settings.uploadLength : -1;
        uploadWanted_ = false;
        uploadEnded_ = false;
        uploadFailed_ = false;
    }
    paused = false;

    if (curl_easy_setopt(easy_, CURLOPT_URL, plan.url.c_str()) != CURLE_OK) {
        error = "bad URL";
        return false;
    }
    // Every option an attempt may use is set each time, to its value or back to libcurl's default,
    // so that a reused handle carries nothing over from its last attempt.
    SetTimeouts(settings);
    curl_easy_setopt(easy_, CURLOPT_RANGE, plan.range.empty() ? nullptr : plan.range.c_str());
    if (!plan.caFile.empty() && caFile_ != plan.caFile)
        curl_easy_setopt(easy_, CURLOPT_CAINFO, plan.caFile.c_str());
    caFile_ = plan.caFile;
    SetRouting(settings, plan);
    SetHeaders(settings);
    SetMethodAndBody(settings);
    return true;
}

void HttpTransfer::SetFixedOptions() {
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_READFUNCTION, &HttpTransfer::OnRead);
    curl_easy_setopt(easy_, CURLOPT_READDATA, this);
    // Otherwise a proxy's answer to CONNECT would reach OnHeader, and its status line would be
    // taken for the start of the response.
    curl_easy_setopt(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // URLs come from scripts and servers: nothing but HTTP(S), whatever the scheme says.
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    caFile_.clear();
}

void HttpTransfer::SetTimeouts(const HttpSettings& settings) {
    long totalMs = 0;
    long connectMs = 0;  // libcurl's default
    if (settings.timeoutMs > 0) {
        const float ratio = settings.connectTimeoutRatio > 0.0F && settings.connectTimeoutRatio <= 1.0F
                                ? settings.connectTimeoutRatio
                                : 1.0F;
        totalMs = static_cast<long>(settings.timeoutMs);
        // With 10000 ms and a ratio of 0.5, connecting may take 5000 ms; a ratio outside 0 to 1
        // counts as 1. At least 1 ms is kept, because 1 ms at 0.5 would truncate to 0, which
        // libcurl reads as its own default.
        connectMs = std::max(1L, static_cast<long>(static_cast<float>(settings.timeoutMs) * ratio));
    }
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, totalMs);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    const bool lowSpeed = settings.lowSpeedLimit > 0 && settings.lowSpeedTime > 0;
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT,
                     lowSpeed ? static_cast<long>(settings.lowSpeedLimit) : 0L);
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, lowSpeed ? static_cast<long>(settings.lowSpeedTime) : 0L);
}

void HttpTransfer::SetRouting(const HttpSettings& settings, const Plan& plan) {
    // An empty proxy also keeps libcurl from taking one from the environment.
    curl_easy_setopt(easy_, CURLOPT_PROXY, settings.proxy.c_str());
    curl_slist_free_all(connectTo_);
    connectTo_ = nullptr;
    if (!settings.connectIp.empty()) {
        // An entry reads host:port:connect-host:connect-port. The empty first two match any host
        // and port, and the empty last one keeps the URL's port, so only the address changes; the
        // Host header and TLS name still come from the URL.
        connectTo_ = curl_slist_append(nullptr, ("::" + BracketIp(settings.connectIp) + ":").c_str());
    }
    curl_easy_setopt(easy_, CURLOPT_CONNECT_TO, connectTo_);
    curl_slist_free_all(resolve_);
    resolve_ = nullptr;
    if (!plan.resolve.empty()) resolve_ = curl_slist_append(nullptr, plan.resolve.c_str());
    curl_easy_setopt(easy_, CURLOPT_RESOLVE, resolve_);
}

void HttpTransfer::SetHeaders(const HttpSettings& settings) {
    curl_slist_free_all(headers_);
    headers_ = nullptr;
    bool expectSet = false;
    const char* acceptEncoding = nullptr;
    for (const std::string& line : settings.headers) {
        // Asking for an encoding means the caller wants the decoded body: libcurl only decodes what
        // it asked for itself.
        if (StartsWithName(line, "Accept-Encoding")) {
            // Points at the value inside the settings' own string: in "Accept-Encoding: gzip" that
            // is 21 - 4 = 17 characters in. The string has to stay unchanged until the option is
            // set below, when libcurl copies it.
            acceptEncoding = line.c_str() + (line.size() - HeaderValue(line).size());
            continue;
        }
        expectSet = expectSet || StartsWithName(line, "Expect");
        headers_ = curl_slist_append(headers_, line.c_str());
    }
    // No "100 Continue" round trip before large bodies.
    if (!expectSet) headers_ = curl_slist_append(headers_, "Expect:");
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, acceptEncoding);
}

void HttpTransfer::SetMethodAndBody(const HttpSettings& settings) {
    const std::string& method = settings.method;
    const bool streamed = settings.upload == UploadMode::Streamed || settings.upload == UploadMode::Chunked;
    const bool hasBody = streamed || (settings.upload == UploadMode::Buffer && !settings.body.empty());
    // HEAD sends no body even if one was set, and GET and DELETE send one only if it was set.
    // Other methods, such as POST or PUT, send an empty body when there is none.
    const bool sendsBody = method != "HEAD" && (hasBody || (method != "GET" && method != "DELETE"));
    curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);  // back to a plain GET, then what this attempt needs
    if (method == "HEAD") curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
    if (sendsBody && streamed) {
        curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, nullptr);
        curl_easy_setopt(
            easy_, CURLOPT_POSTFIELDSIZE_LARGE,
            static_cast<curl_off_t>(settings.upload == UploadMode::Streamed ? settings.uploadLength : -1));
    } else if (sendsBody) {
        // The size is given explicitly, or libcurl would measure the body up to its first zero
        // byte. libcurl does not copy the data, so settings.body must stay untouched until the
        // transfer ends; HttpEngine::Reset refuses a busy request.
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(settings.body.size()));
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, settings.body.data());
    }
    // libcurl already says POST when there is a body and GET when there is none, so only other
    // names need an override. A PUT is sent as a POST with its verb replaced, and a GET with a
    // body likewise.
    const bool plain = method == "HEAD" || method == (sendsBody ? "POST" : "GET");
    curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, plain ? nullptr : method.c_str());
}

// Clearing uploadWanted_ lets OnRead ask again once these bytes are used up. When a declared
// length is reached the upload ends here, without another call to the host for a final zero.
void HttpTransfer::FeedUpload(const uint8_t* data, int32_t length) {
    auto lock = queue_->Lock();
    uploadWanted_ = false;
    if (length < 0) {
        uploadFailed_ = true;
        return;
    }
    if (length == 0) {
        uploadEnded_ = true;
        return;
    }
    upload_.append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    uploadFed_ += length;
    if (uploadLength_ >= 0 && uploadFed_ >= uploadLength_) uploadEnded_ = true;
}

// With 100000 bytes declared and 65536 fed, a chunk of 65536 is cut to 34464, so the host is not
// asked for more than it announced.
int64_t HttpTransfer::UploadRoom(int64_t chunk) const {
    return uploadLength_ < 0 ? chunk : std::min(chunk, uploadLength_ - uploadFed_);
}

std::vector<uint8_t>& HttpTransfer::UploadScratch() {
    if (uploadScratch_.empty()) uploadScratch_.resize(kUploadChunk);
    return uploadScratch_;
}

// The failed callback comes first, since libcurl itself would only report an aborted transfer. The
// error buffer has more detail than the general text but may be empty.
std::string HttpTransfer::ErrorText(CURLcode code) const {
    if (uploadFailed_) return "upload callback failed";
    return errorBuffer_[0] != '\0' ? std::string(errorBuffer_) : std::string(curl_easy_strerror(code));
}

const char* HttpTransfer::PrimaryIp() const {
    char* ip = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_PRIMARY_IP, &ip);
    return ip != nullptr ? ip : "";
}

const char* HttpTransfer::EffectiveUrl() const {
    char* url = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &url);
    return url != nullptr ? url : "";
}

size_t HttpTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    // Runs on the I/O thread inside libcurl: a failed allocation fails the transfer, it must not unwind.
    try {
        auto& transfer = *static_cast<HttpTransfer*>(self);
        const size_t length = size * count;
        const std::string_view line(data, length);
        std::string_view reason;
        if (const int status = HttpResponseLine::ParseStatus(line, reason); status != 0) {
            // Interim answers (100 Continue, 103 Early Hints) are not the response.
            transfer.skippingInterim_ = status < 200;
            // An interim block is dropped up to its blank line. The final status line goes on
            // below and is delivered as a header line too.
            if (transfer.skippingInterim_) return length;
            transfer.queue_->Stage(&transfer, transfer.attempt_, EventKind::StartResponse, status,
                                   reason.data(), reason.size());
        } else if (transfer.skippingInterim_) {
            if (HttpResponseLine::IsBlank(line)) transfer.skippingInterim_ = false;
            return length;
        }
        if (transfer.deliverHeaders_)
            transfer.queue_->Stage(&transfer, transfer.attempt_, EventKind::Header, 0, data, length);
        return length;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

size_t HttpTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
    // Runs on the I/O thread inside libcurl: a failed allocation fails the transfer, it must not unwind.
    try {
        auto& transfer = *static_cast<HttpTransfer*>(self);
        const size_t length = size * count;
        if (!transfer.deliverBody_) return length;
        const uint64_t generation = transfer.queue_->Generation();
        // A new generation means the bytes counted so far have been taken from the queue, so the
        // count starts again from zero.
        if (transfer.pendingGeneration_ != generation) {
            transfer.pendingGeneration_ = generation;
            transfer.pendingBytes_ = 0;
        }
        // With nothing pending a piece is accepted whatever its size, or one larger than the limit
        // would pause for ever. libcurl hands a refused piece over again after the pause, so it
        // must not be staged or counted here.
        if (transfer.pendingBytes_ > 0 && transfer.pendingBytes_ + length > kPendingLimit) {
            transfer.paused = true;
            transfer.queue_->NotePaused();
            return CURL_WRITEFUNC_PAUSE;
        }
        for (size_t offset = 0; offset < length; offset += kChunk) {
            transfer.queue_->Stage(&transfer, transfer.attempt_, EventKind::Body, 0, data + offset,
                                   std::min(kChunk, length - offset));
        }
        transfer.pendingBytes_ += length;
        return length;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

size_t HttpTransfer::OnRead(char* buffer, size_t size, size_t count, void* self) {
    // Runs on the I/O thread inside libcurl: a failed allocation fails the transfer, it must not unwind.
    try {
        auto& transfer = *static_cast<HttpTransfer*>(self);
        const size_t room = size * count;
        auto lock = transfer.queue_->Lock();
        if (transfer.uploadFailed_) return CURL_READFUNC_ABORT;
        // Stored bytes go out before uploadEnded_ is looked at: FeedUpload may set it along with
        // the last bytes, and returning 0 too early would cut them off.
        if (transfer.uploadOffset_ < transfer.upload_.size()) {
            const size_t length = std::min(room, transfer.upload_.size() - transfer.uploadOffset_);
            std::memcpy(buffer, transfer.upload_.data() + transfer.uploadOffset_, length);
            transfer.uploadOffset_ += length;
            if (transfer.uploadOffset_ == transfer.upload_.size()) {
                transfer.upload_.clear();
                transfer.uploadOffset_ = 0;
            }
            return length;
        }
        if (transfer.uploadEnded_) return 0;
        // Asks once for each feed: if libcurl reads again before FeedUpload has answered, the
        // transfer only pauses again and the host gets no second request.
        if (!transfer.uploadWanted_) {
            transfer.uploadWanted_ = true;
            transfer.queue_->Stage(&transfer, transfer.attempt_, EventKind::UploadWanted, 0, nullptr, 0);
        }
        transfer.paused = true;
        return CURL_READFUNC_PAUSE;
    } catch (const std::bad_alloc&) {
        return CURL_READFUNC_ABORT;
    }
}

}  // namespace netlib
