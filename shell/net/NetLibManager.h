#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/foundation/SingletonInScene.h"
#include "shell/foundation/SlistQueue.h"
#include "shell/net/ApiServerHttpRequest.h"
#include "shell/net/ApiServerUdpRequest.h"
#include "shell/net/BufferBlockReader.h"
#include "shell/net/BufferBlockWriter.h"
#include "shell/net/FileDownloader.h"
#include "shell/net/GeneralHttpRequest.h"
#include "shell/net/GeneralUdpRequest.h"
#include "shell/net/NetworkClient.h"

// The entry point of networking for the shell and the scripts: a kept scene manager that owns the
// pools of requests, readers and writers, hands out message ids, drives the library once per frame
// (the request callbacks arrive inside that) and collects the library's log records. Main thread only.
class NetLibManager final : public Orvane::SingletonInSceneDontDestroy<NetLibManager> {
    VANTLE_TYPE(NetLibManager, "NetLibManager")

public:
    static constexpr const char* MessageIdKey = "MessageId";
    static constexpr int kHandlerCache = 64;

    NetLibManager();
    ~NetLibManager() override;

    // Makes the component known to scene documents (a boot scene carries it as "NetLibManager").
    static void Register();

    void Init();
    void RestartNetwork();
    void FlushRequests() { Client.FlushRequest(); }
    std::uint64_t GenerateMessageId();

    NetLibHttpRequest* CreateHttpRequestHandler() { return Client.CreateHttpRequestHandler(); }
    void ReleaseHttpRequestHandler(NetLibHttpRequest* handler) { Client.ReleaseHttpRequestHandler(handler); }
    NetLibUdpRequest* CreateUdpRequestHandler() { return Client.CreateUdpRequestHandler(); }
    void ReleaseUdpRequestHandler(NetLibUdpRequest* handler) { Client.ReleaseUdpRequestHandler(handler); }

    NetLib::GeneralHttpRequest* CreateGeneralHttpRequest(std::string_view url, std::string_view method,
                                                         std::uint32_t timeout_ms, std::uint32_t retry);
    NetLib::GeneralHttpRequest* CreateGeneralHttpRequest(std::uint64_t messageId, std::string_view url,
                                                         std::string_view method, std::uint32_t timeout_ms,
                                                         std::uint32_t retry);
    NetLib::ApiServerHttpRequest* CreateApiServerHttpRequest(std::uint64_t userid, std::int64_t serverTime,
                                                             std::string_view url, std::uint32_t timeout_ms,
                                                             std::uint32_t retry);
    NetLib::GeneralUdpRequest* CreateGeneralUdpRequest(std::string_view url, std::uint32_t timeout_ms,
                                                       std::uint32_t retry);
    NetLib::GeneralUdpRequest* CreateGeneralUdpRequest(std::uint64_t messageId, std::string_view url,
                                                       std::uint32_t timeout_ms, std::uint32_t retry);
    NetLib::ApiServerUdpRequest* CreateApiServerUdpRequest(std::uint64_t userid, std::string_view url,
                                                           std::uint32_t timeout_ms, std::uint32_t retry);
    NetLib::FileDownloader* CreateFileDownloader(std::string_view path, std::string_view url,
                                                 std::uint32_t timeout_ms, std::uint32_t retry);
    // A plain pointer is borrowed; a shared block is kept alive by the cursor until its release.
    BufferBlockReader* CreateBufferBlockReader(NetLib::BufferBlock* buf);
    BufferBlockReader* CreateBufferBlockReader(std::shared_ptr<NetLib::BufferBlock> buf);
    BufferBlockWriter* CreateBufferBlockWriter(NetLib::BufferBlock* buf);
    BufferBlockWriter* CreateBufferBlockWriter(std::shared_ptr<NetLib::BufferBlock> buf);

    // Back to the pool. A request still held or in flight, or an object already pooled, is refused
    // with std::logic_error.
    void ReleaseGeneralHttpRequest(NetLib::GeneralHttpRequest* request);
    void ReleaseApiServerHttpRequest(NetLib::ApiServerHttpRequest* request);
    void ReleaseGeneralUdpRequest(NetLib::GeneralUdpRequest* request);
    void ReleaseApiServerUdpRequest(NetLib::ApiServerUdpRequest* request);
    void ReleaseFileDownloader(NetLib::FileDownloader* request);
    void ReleaseBufferBlockReader(BufferBlockReader* reader);
    void ReleaseBufferBlockWriter(BufferBlockWriter* writer);

    // The library's log records since the last call, as a JSON array.
    std::string GetRecords();
    void SetChannelUdpDatagramHandler(const std::string& channel, NetLib::UdpHandler::DatagramFn handler);
    void SetGlobalUdpDatagramHandler(NetLib::UdpHandler::DatagramFn handler);

    float ElapsedTime() const { return elapsedTime_; }
    bool Working() const { return working_; }
    std::uint64_t Sequence() const { return sequence_; }

    static std::string GetCheckHotfixUrl();
    static std::string GetNimboSDKBIUrl();

    void Update() override;
    void OnDestroy() override;

    NetLib::NetworkClient Client{kHandlerCache};
    std::vector<std::string> OnlineHotfixUrls;
    std::vector<std::string> OfflineHotfixUrls;

    Orvane::List::SlistQueue<NetLib::GeneralHttpRequest> GeneralHttpRequestPool;
    Orvane::List::SlistQueue<NetLib::GeneralHttpRequest> ApiServerHttpRequestPool;
    Orvane::List::SlistQueue<NetLib::FileDownloader> FileDownloaderPool;
    Orvane::List::SlistQueue<NetLib::GeneralUdpRequest> GeneralUdpRequestPool;
    Orvane::List::SlistQueue<NetLib::GeneralUdpRequest> ApiServerUdpRequestPool;
    Orvane::List::SlistQueue<BufferBlockReader> BufferBlockReaderPool;
    Orvane::List::SlistQueue<BufferBlockWriter> BufferBlockWriterPool;

private:
    // A pooled object, or a new one that the manager owns from now on.
    template <typename T, typename Node>
    T* Take(Orvane::List::SlistQueue<Node>& pool);
    void Teardown();
    template <typename Cursor, typename Block>
    Cursor* MakeCursor(Orvane::List::SlistQueue<Cursor>& pool, Block buf);

    std::vector<std::unique_ptr<NetLib::PoolEntry>> owned_;
    std::uint64_t sequence_ = 0;
    float elapsedTime_ = 0.0f;
    bool working_ = false;
    bool tornDown_ = false;
};
