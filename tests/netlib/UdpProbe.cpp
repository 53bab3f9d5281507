/*
 * Records what netlib reports for one UDP request so that a test can compare it afterwards. The
 * constructor registers static callbacks with the probe as their user pointer, and Perform fills
 * in the handle and starts it. Each callback casts that pointer back, notes its event and thread,
 * and stores what it was given; the finish callback also copies the outcome out of the handle. The
 * sink at the end does the same for datagrams that reach a generic handler.
 */
#include "tests/netlib/UdpProbe.h"

namespace netlib_test {

UdpProbe::UdpProbe() : handle(netlib_create_udp_request()) {
    netlib_set_udp_request_begin_callback(handle, this, &UdpProbe::Begin);
    netlib_set_udp_request_reset_callback(handle, this, &UdpProbe::Reset);
    netlib_set_udp_request_finish_callback(handle, this, &UdpProbe::Finish);
    netlib_set_udp_request_capture_datagram_callback(handle, this, &UdpProbe::Capture);
    netlib_set_udp_request_check_response_callback(handle, this, &UdpProbe::Check);
}

UdpProbe::~UdpProbe() {
    netlib_release_udp_request(handle);
}

// Sets every input again on each call, so one probe can be performed repeatedly. Earlier records
// are kept: events and finishes add up over the runs.
int32_t UdpProbe::Perform(uint64_t id, const std::string& url, const std::string& payload, uint32_t retries,
                          uint32_t timeoutMs) {
    netlib_set_udp_request_message_id(handle, id);
    netlib_set_udp_request_url(handle, url.c_str());
    netlib_set_udp_request_datagram(handle, payload.data(), static_cast<int32_t>(payload.size()));
    netlib_set_udp_request_max_retry_count(handle, retries);
    netlib_set_udp_request_timeout(handle, timeoutMs);
    return netlib_perform_udp_request(handle);
}

void UdpProbe::Note(const char* event) {
    events.emplace_back(event);
    threads.insert(std::this_thread::get_id());
}

void UdpProbe::Begin(void* self) {
    static_cast<UdpProbe*>(self)->Note("begin");
}

void UdpProbe::Reset(void* self) {
    static_cast<UdpProbe*>(self)->Note("reset");
}

void UdpProbe::Finish(void* self, int32_t result) {
    auto* probe = static_cast<UdpProbe*>(self);
    probe->Note("finish");
    ++probe->finishes;
    probe->result = result;
    probe->errorMessage = netlib_get_udp_request_error_message(probe->handle);
    probe->realUrl = netlib_get_udp_request_real_url(probe->handle);
    probe->channelIp = netlib_get_udp_request_channel_ip(probe->handle);
    probe->retryCount = netlib_get_udp_request_retry_count(probe->handle);
    // Runs last, so the hook sees the fields already filled in.
    if (probe->onFinish) probe->onFinish(result);
}

void UdpProbe::Capture(void* self, const uint8_t* data, int32_t length) {
    auto* probe = static_cast<UdpProbe*>(self);
    probe->Note("capture");
    // Replaces the earlier answer, so after a retry the latest one remains. The explicit length
    // keeps zero bytes in the data.
    probe->answer.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
}

// Hands out one scripted verdict per answer, and an empty string, which accepts the answer, once
// the queue is empty. The text is kept in a member because the returned pointer must outlive this
// call; it holds until the next check.
const char* UdpProbe::Check(void* self) {
    auto* probe = static_cast<UdpProbe*>(self);
    probe->Note("check");
    probe->verdict_.clear();
    if (!probe->verdicts.empty()) {
        probe->verdict_ = probe->verdicts.front();
        probe->verdicts.pop_front();
    }
    return probe->verdict_.c_str();
}

void GenericSink::Receive(void* self, const uint8_t* data, int32_t bytes, uint64_t id) {
    auto* sink = static_cast<GenericSink*>(self);
    // Both vectors grow together, so datagrams[i] arrived with ids[i].
    sink->datagrams.emplace_back(reinterpret_cast<const char*>(data), static_cast<size_t>(bytes));
    sink->ids.push_back(id);
    sink->threads.insert(std::this_thread::get_id());
}

}  // namespace netlib_test
