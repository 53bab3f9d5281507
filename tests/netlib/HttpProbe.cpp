/*
 * Turns the C callbacks of one HTTP request into a record that a test can compare. The constructor
 * creates the handle and registers static functions with the probe's address as user pointer; they
 * cast it back, note the event and thread, and store what arrived. Perform starts a request, the
 * test pumps until finished() is true, and Clear prepares the record for another round on the same
 * handle.
 */
#include "tests/netlib/HttpProbe.h"

#include <algorithm>

namespace netlib_test {

HttpProbe::HttpProbe() : handle(netlib_create_http_request()) {
    Register();
}

HttpProbe::~HttpProbe() {
    netlib_release_http_request(handle);
}

// The library is given the address of this probe, which is why the class cannot be copied and must
// stay in place while a request can still call back.
void HttpProbe::Register() {
    netlib_set_http_request_begin_callback(handle, this, &HttpProbe::Begin);
    netlib_set_http_request_reset_callback(handle, this, &HttpProbe::Reset);
    netlib_set_http_request_finish_callback(handle, this, &HttpProbe::Finish);
    netlib_set_http_request_start_response_callback(handle, this, &HttpProbe::StartResponse);
    netlib_set_http_request_capture_header_callback(handle, this, &HttpProbe::CaptureHeader);
    netlib_set_http_request_download_body_callback(handle, this, &HttpProbe::DownloadBody);
    netlib_set_http_request_finish_response_callback(handle, this, &HttpProbe::FinishResponse);
    netlib_set_http_request_check_response_callback(handle, this, &HttpProbe::CheckResponse);
}

// Zeroing finishes makes finished() false again; without it the next wait would end at once on the
// old finish. Hooks, queued verdicts and the texts copied in Finish are left alone.
void HttpProbe::Clear() {
    events.clear();
    threads.clear();
    status = 0;
    reason.clear();
    headerLines.clear();
    body.clear();
    chunkSizes.clear();
    finishes = 0;
    result = -1;
}

int32_t HttpProbe::Perform(const std::string& url, uint32_t retries, uint32_t timeoutMs) {
    netlib_set_http_request_url(handle, url.c_str());
    netlib_set_http_request_max_retry_count(handle, retries);
    netlib_set_http_request_timeout(handle, timeoutMs);
    return netlib_perform_http_request(handle);
}

size_t HttpProbe::Count(const std::string& event) const {
    return static_cast<size_t>(std::count(events.begin(), events.end(), event));
}

void HttpProbe::Note(const char* event) {
    events.emplace_back(event);
    threads.insert(std::this_thread::get_id());
}

// Compares with the last event only, so three headers in a row give one "header", while headers of
// a later attempt are noted again because other events lie between.
void HttpProbe::NoteRun(const char* event) {
    if (events.empty() || events.back() != event) events.emplace_back(event);
    threads.insert(std::this_thread::get_id());
}

void HttpProbe::Begin(void* self) {
    auto* probe = static_cast<HttpProbe*>(self);
    probe->Note("begin");
    if (probe->onBegin) probe->onBegin();
}

// Drops what the failed attempt delivered, so that the body and headers of a retry are not
// appended to it. Events stay, as tests compare the whole sequence.
void HttpProbe::Reset(void* self) {
    auto* probe = static_cast<HttpProbe*>(self);
    probe->Note("reset");
    probe->headerLines.clear();
    probe->body.clear();
}

void HttpProbe::Finish(void* self, int32_t result) {
    auto* probe = static_cast<HttpProbe*>(self);
    probe->Note("finish");
    ++probe->finishes;
    probe->result = result;
    // The texts are copied while the callback runs, so tests can read them later without depending
    // on the handle. The hook comes last and therefore sees the complete record.
    probe->errorMessage = netlib_get_http_request_error_message(probe->handle);
    probe->realUrl = netlib_get_http_request_real_url(probe->handle);
    probe->channelIp = netlib_get_http_request_channel_ip(probe->handle);
    probe->retryCount = netlib_get_http_request_retry_count(probe->handle);
    if (probe->onFinish) probe->onFinish(result);
}

void HttpProbe::StartResponse(void* self, int32_t status, const char* reason, int32_t length) {
    auto* probe = static_cast<HttpProbe*>(self);
    probe->Note("start");
    probe->status = status;
    probe->reason.assign(reason, static_cast<size_t>(length));
}

void HttpProbe::CaptureHeader(void* self, const char* line, int32_t length) {
    auto* probe = static_cast<HttpProbe*>(self);
    probe->NoteRun("header");
    probe->headerLines.emplace_back(line, static_cast<size_t>(length));
}

void HttpProbe::DownloadBody(void* self, const uint8_t* data, int32_t length) {
    auto* probe = static_cast<HttpProbe*>(self);
    probe->NoteRun("body");
    probe->body.append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    probe->chunkSizes.push_back(static_cast<size_t>(length));
    if (probe->onBody) probe->onBody();
}

void HttpProbe::FinishResponse(void* self) {
    static_cast<HttpProbe*>(self)->Note("finish_response");
}

// The returned pointer refers to a member, so it stays valid after this function returns; a local
// string would dangle. An empty text accepts the response, any other rejects it and becomes the
// reason.
const char* HttpProbe::CheckResponse(void* self) {
    auto* probe = static_cast<HttpProbe*>(self);
    probe->Note("check");
    probe->verdict_.clear();
    if (!probe->verdicts.empty()) {
        probe->verdict_ = probe->verdicts.front();
        probe->verdicts.pop_front();
    }
    return probe->verdict_.c_str();
}

}  // namespace netlib_test
