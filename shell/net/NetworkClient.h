#pragma once

#include <span>
#include <string>
#include <vector>

#include "netlib.h"
#include "shell/foundation/FlushQueue.h"
#include "shell/foundation/SlistQueue.h"
#include "shell/net/Record.h"
#include "shell/net/UdpHandler.h"

namespace NetLib {

// The native side of the network manager: configures the library's channels for the current
// environment, starts and stops it, keeps stacks of idle native handles, runs the library's tasks on
// the worker pool, collects its log lines and owns the datagram handlers. Main thread only, except the
// log, task and parse callbacks, which the library may call on any thread.
class NetworkClient {
public:
    static constexpr const char* SelectedServer = "SelectedServer";
    static constexpr const char* kDefaultServer = "vgch-57";

    explicit NetworkClient(int cache);
    ~NetworkClient();
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

    bool Startup();
    void Shutdown();
    // Shuts the library down and frees the pooled handles, the datagram handlers and any records.
    void Destroy();
    void HandleResponse();
    void ResetRequest();
    void FlushRequest();

    NetLibHttpRequest* CreateHttpRequestHandler();
    void ReleaseHttpRequestHandler(NetLibHttpRequest* handler);
    NetLibUdpRequest* CreateUdpRequestHandler();
    void ReleaseUdpRequestHandler(NetLibUdpRequest* handler);
    int pooledHttpHandlers() const { return static_cast<int>(httpHandlers_.size()); }
    int pooledUdpHandlers() const { return static_cast<int>(udpHandlers_.size()); }

    // The queued records, oldest first; the caller deletes them.
    Record* GetRecords() { return Records.Flush(); }
    void SetChannelUdpDatagramHandler(const std::string& channel, UdpHandler::DatagramFn cb);
    void SetGlobalUdpDatagramHandler(UdpHandler::DatagramFn cb);
    void LoadUriConfig(const std::string& key, const std::vector<std::string>& urls);
    void SetDomainIp(const std::string& host, const std::vector<std::string>& ips);
    // A library log line: kept when it has the four tab-separated fields. Any thread.
    void RecordLog(std::string_view log);

    Orvane::List::FlushQueue<Record> Records;
    Orvane::List::SlistQueue<UdpHandler> UdpHandlers;

private:
    void LoadChannels();
    void LoadChannel(const std::string& key, std::span<const std::string> urls);
    UdpHandler* AddHandler(UdpHandler::DatagramFn cb);
    void DropRecords();

    static void ProxyRecordLog(void* context, const char* text, std::int32_t length);
    static void ProxyQueueTask(NetLibTask* task);
    static std::uint64_t ProxyParseMessageId(const std::uint8_t* data, std::int32_t bytes);

    const std::size_t cache_;
    std::vector<NetLibHttpRequest*> httpHandlers_;
    std::vector<NetLibUdpRequest*> udpHandlers_;
    bool started_ = false;
};

}  // namespace NetLib
