/*
 * Wraps the native network library for the manager. Startup installs the callbacks, loads the
 * channel addresses for the current mode and then starts the library; HandleResponse has to be
 * called regularly for responses to be delivered. Idle native handles wait in two stacks bounded
 * by cache_, and log lines pass from the library's callback through RecordLog into Records, where
 * the main thread collects them. Destroy stops the library first and then frees handles, datagram
 * handlers and records.
 */
#include "shell/net/NetworkClient.h"

#include <array>
#include <span>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/WorkerPool.h"
#include "shell/net/MessageId.h"
#include "shell/net/NativeCall.h"
#include "shell/startup/PackageSettings.h"
#include "shell/startup/ProjectConfig.h"

namespace NetLib {

namespace {

// The result borrows the characters of texts, so it is valid only while that vector lives
// unchanged.
std::vector<const char*> Pointers(const std::vector<std::string>& texts) {
    std::vector<const char*> pointers;
    pointers.reserve(texts.size());
    for (const std::string& text : texts) pointers.push_back(text.c_str());
    return pointers;
}

}  // namespace

// A negative size counts as 0, and with 0 every released handle is freed instead of kept.
// Reserving up front means that pushing a handle back does not allocate, as the stacks never grow
// past cache_.
NetworkClient::NetworkClient(int cache) : cache_(static_cast<std::size_t>(cache > 0 ? cache : 0)) {
    httpHandlers_.reserve(cache_);
    udpHandlers_.reserve(cache_);
}

// Frees only records still queued. Native handles and datagram handlers are given back by Destroy,
// which the owner calls beforehand.
NetworkClient::~NetworkClient() {
    DropRecords();
}

bool NetworkClient::Startup() {
    // Set before the first library call, so that if a later step throws, Destroy still shuts down
    // and removes the log callback, which holds this pointer.
    started_ = true;
    CheckNative(netlib_set_log_output_callback(this, &ProxyRecordLog), "netlib_set_log_output_callback");
    CheckNative(netlib_set_queue_task_callback(&ProxyQueueTask), "netlib_set_queue_task_callback");
    CheckNative(netlib_set_parse_message_id_callback(&ProxyParseMessageId),
                "netlib_set_parse_message_id_callback");
    // A development server's own CA when the package names one; the system's otherwise.
    CheckNative(netlib_set_ca_file(PackageSettings::Current().net.caFile.c_str()), "netlib_set_ca_file");
    // Channels and callbacks are in place before the library starts. A refused setting throws,
    // while a failed start is reported through the return value.
    LoadChannels();
    return netlib_startup();
}

void NetworkClient::LoadChannels() {
    const NetSettings& net = PackageSettings::Current().net;
    // Business must stay first: the test branch below builds its address separately and loops over
    // the rest from index 1.
    const std::array<const NetChannelSettings*, 5> channels = {&net.business, &net.content, &net.signOn,
                                                               &net.analytics, &net.control};
    if (!ProjectConfig::IS_TEST_MODE()) {
        for (const NetChannelSettings* channel : channels) LoadChannel(channel->key, channel->mirrors);
        return;
    }
    // With no server selected and no business test host configured, the default "vgch-57" gives
    // the host name vantle-vgch-57 followed by testDomainSuffix. A configured test host wins over
    // the selection.
    const std::string server = Engine::PlayerPrefs::GetString(SelectedServer, kDefaultServer);
    const std::string business =
        net.business.testHost.empty() ? "https://vantle-" + server + net.testDomainSuffix : net.business.testHost;
    LoadChannel(net.business.key, std::span(&business, 1));
    for (std::size_t i = 1; i < channels.size(); ++i) {
        LoadChannel(channels[i]->key, std::span(&channels[i]->testHost, 1));
    }
}

// Keeps the callbacks, idle handles, datagram handlers and queued records, so Startup can follow
// on the same client.
void NetworkClient::Shutdown() {
    netlib_shutdown();
}

void NetworkClient::Destroy() {
    // A client that never started (a duplicate manager) leaves the library to the one that did.
    if (started_) {
        netlib_shutdown();
        // The library keeps its callbacks past shutdown; it must not log into a client that is gone.
        netlib_set_log_output_callback(nullptr, nullptr);
    }
    // Idle handles are freed even if the client never started. Clearing the stacks afterwards
    // keeps a repeated Destroy from releasing them twice.
    for (NetLibHttpRequest* handler : httpHandlers_) netlib_release_http_request(handler);
    httpHandlers_.clear();
    for (NetLibUdpRequest* handler : udpHandlers_) netlib_release_udp_request(handler);
    udpHandlers_.clear();
    while (!UdpHandlers.IsEmpty()) UdpHandlers.PopHead()->Destroy();
    // Runs after the shutdown, so lines logged while the library was stopping are freed too.
    DropRecords();
}

// Flush detaches the whole chain, which then belongs to this loop; the link is read before its
// record is deleted.
void NetworkClient::DropRecords() {
    for (Record* record = Records.Flush(); record != nullptr;) {
        Record* next = record->Next;
        delete record;
        record = next;
    }
}

void NetworkClient::HandleResponse() {
    netlib_handle_response();
}
void NetworkClient::ResetRequest() {
    netlib_reset_request();
}
void NetworkClient::FlushRequest() {
    netlib_flush_request();
}

// Reuses the handle released last and asks the library for a new one only when the stack is empty.
NetLibHttpRequest* NetworkClient::CreateHttpRequestHandler() {
    if (httpHandlers_.empty()) return netlib_create_http_request();
    NetLibHttpRequest* handler = httpHandlers_.back();
    httpHandlers_.pop_back();
    return handler;
}

void NetworkClient::ReleaseHttpRequestHandler(NetLibHttpRequest* handler) {
    if (handler == nullptr) return;
    // The size test comes first, so a handle about to be freed is not reset. With a cache of 64,
    // the 65th idle handle is freed; so is one the library refuses to reset, since it might carry
    // old state into the next request.
    if (httpHandlers_.size() >= cache_ || netlib_reset_http_request(handler) != NETLIB_OK) {
        netlib_release_http_request(handler);
        return;
    }
    httpHandlers_.push_back(handler);
}

NetLibUdpRequest* NetworkClient::CreateUdpRequestHandler() {
    if (udpHandlers_.empty()) return netlib_create_udp_request();
    NetLibUdpRequest* handler = udpHandlers_.back();
    udpHandlers_.pop_back();
    return handler;
}

// Same rule as for HTTP handles: reset and keep while there is room, otherwise free. Null is
// ignored.
void NetworkClient::ReleaseUdpRequestHandler(NetLibUdpRequest* handler) {
    if (handler == nullptr) return;
    if (udpHandlers_.size() >= cache_ || netlib_reset_udp_request(handler) != NETLIB_OK) {
        netlib_release_udp_request(handler);
        return;
    }
    udpHandlers_.push_back(handler);
}

// The handler is queued before the caller enables it, so the client already owns it if enabling
// fails. Each call adds another one, and they stay until Destroy, also when the same channel is
// set again.
UdpHandler* NetworkClient::AddHandler(UdpHandler::DatagramFn cb) {
    auto* handler = new UdpHandler(std::move(cb));
    UdpHandlers.PushTail(handler);
    return handler;
}

void NetworkClient::SetChannelUdpDatagramHandler(const std::string& channel, UdpHandler::DatagramFn cb) {
    AddHandler(std::move(cb))->EnableChannelHandler(channel);
}

void NetworkClient::SetGlobalUdpDatagramHandler(UdpHandler::DatagramFn cb) {
    AddHandler(std::move(cb))->EnableGlobalHandler();
}

void NetworkClient::LoadUriConfig(const std::string& key, const std::vector<std::string>& urls) {
    LoadChannel(key, urls);
}

// Taking a span lets the test setup pass a single string without building a vector. The pointers
// refer to the caller's strings, which must outlive the call; a refusal by the library throws.
void NetworkClient::LoadChannel(const std::string& key, std::span<const std::string> urls) {
    std::vector<const char*> pointers;
    pointers.reserve(urls.size());
    for (const std::string& url : urls) pointers.push_back(url.c_str());
    CheckNative(netlib_load_channel_config_array(key.c_str(), pointers.data(),
                                                 static_cast<std::int32_t>(urls.size())),
                "netlib_load_channel_config_array");
}

void NetworkClient::SetDomainIp(const std::string& host, const std::vector<std::string>& ips) {
    const auto pointers = Pointers(ips);
    CheckNative(netlib_load_domain_ip_array(host.c_str(), pointers.data(),
                                            static_cast<std::int32_t>(pointers.size())),
                "netlib_load_domain_ip_array");
}

// Splits on tabs and keeps only the last of exactly four fields: "a\tb\tc\td" queues "d", while
// "a\tb\tc" is dropped. Empty fields count, so two tabs in a row still separate three fields.
void NetworkClient::RecordLog(std::string_view log) {
    std::array<std::string_view, 4> fields;
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        const std::size_t tab = log.find('\t', start);
        // Tested before the write, so a line with too many tabs is dropped without writing past
        // the array.
        if (count == fields.size()) return;  // a fifth field
        fields[count++] =
            log.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (count != fields.size()) return;
    auto* record = new Record;
    record->Content = fields[3];
    Records.ChainQueue(record);
}

void NetworkClient::ProxyRecordLog(void* context, const char* text, std::int32_t length) {
    // A negative length must be stopped here, as the cast to size_t would turn -1 into an enormous
    // size.
    if (context == nullptr || text == nullptr || length < 0) return;
    try {
        static_cast<NetworkClient*>(context)->RecordLog(
            std::string_view(text, static_cast<std::size_t>(length)));
    } catch (...) {
        // Out of memory on a library thread: the line is lost, nothing more.
    }
}

// Hands the task to the worker pool. If the pool refuses it or Submit throws, the task runs on the
// calling thread instead, so it is not lost and no exception reaches the library.
void NetworkClient::ProxyQueueTask(NetLibTask* task) {
    bool queued = false;
    try {
        queued = Engine::WorkerPool::Shared().Submit([task] { netlib_process_task(task); });
    } catch (...) {
        queued = false;
    }
    if (!queued) netlib_process_task(task);
}

// Datagrams shorter than 8 bytes yield 0, an id the manager's counter does not start with, as its
// first is 1. Bytes 01 02 followed by six zeros decode to 513, that is 1 + 2 * 256.
std::uint64_t NetworkClient::ProxyParseMessageId(const std::uint8_t* data, std::int32_t bytes) {
    if (data == nullptr || bytes < kMessageIdBytes) return 0;
    return DecodeMessageId(std::span<const std::uint8_t, kMessageIdBytes>(data, kMessageIdBytes));
}

}  // namespace NetLib
