/*
 * Hands out pooled network requests and buffer cursors, numbers messages and drives the network
 * client. Requests and cursors come from Take, which reuses a pooled object or makes one and
 * records it in owned_; releasing puts the object back in its queue, while ownership stays with
 * owned_ until Teardown. Init has to run before ids are drawn, since it restores the saved counter
 * and starts the client. Update then pumps responses, and Teardown, reached from OnDestroy or the
 * destructor, stops the client before the objects are freed.
 */
#include "shell/net/NetLibManager.h"

#include <stdexcept>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/startup/PackageSettings.h"
#include "shell/startup/ProjectConfig.h"

namespace {

// A request may be pooled only when nobody counts a reference to it and it has no native handle
// attached; otherwise the next Take could hand out an object that is still in use.
template <typename Request>
void CheckIdle(const Request& request, const char* what) {
    if (request.RefCount > 0 || request.Handler != nullptr) {
        throw std::logic_error(std::string(what) + " is still held or in flight");
    }
}

// Request and Node are separate parameters because the ApiServer pools are typed by the General
// request classes. Both checks run before anything changes, so a refused request keeps its
// callbacks and is not queued.
template <typename Request, typename Node>
void GiveRequest(Orvane::List::SlistQueue<Node>& pool, Request* request, const char* what) {
    if (request == nullptr) throw std::invalid_argument(std::string(what) + ": null");
    CheckIdle(*request, what);
    // Marks the object as pooled before it is linked; a second release is refused here and never
    // reaches PushTail, so the queue cannot hold the same object twice.
    request->EnterPool(what);
    request->Callback = nullptr;  // drops script closures while pooled
    request->CheckResponse = nullptr;
    pool.PushTail(request);
}

// Readers and writers carry no reference count or native handle, so null and double release are
// the only cases to refuse.
template <typename Cursor>
void GiveCursor(Orvane::List::SlistQueue<Cursor>& pool, Cursor* cursor, const char* what) {
    if (cursor == nullptr) throw std::invalid_argument(std::string(what) + ": null");
    cursor->EnterPool(what);
    // Lets go of the block now rather than at the next Init, so a pooled cursor does not keep a
    // shared block alive.
    cursor->Clear();
    pool.PushTail(cursor);
}

}  // namespace

template <typename T, typename Node>
T* NetLibManager::Take(Orvane::List::SlistQueue<Node>& pool) {
    if (!pool.IsEmpty()) {
        // The downcast holds only while each pool receives objects of its own T:
        // ApiServerHttpRequestPool is typed by GeneralHttpRequest, but its release method pushes
        // ApiServerHttpRequest objects. Never push a plain GeneralHttpRequest there.
        T* object = static_cast<T*>(pool.PopHead());
        object->LeavePool();
        return object;
    }
    auto object = std::make_unique<T>();
    object->SetOwner(this);
    // The raw pointer is read before the move, which leaves object empty. The entry stays in
    // owned_ while the request goes in and out of its pool, so callers must not delete what they
    // get.
    T* made = object.get();
    owned_.push_back(std::move(object));
    return made;
}

// Builds the hotfix addresses from the content channel: one online entry for each mirror, in
// mirror order, and a single offline entry on the test host.
NetLibManager::NetLibManager() {
    const NetSettings& net = PackageSettings::Current().net;
    for (const std::string& mirror : net.content.mirrors) OnlineHotfixUrls.push_back(mirror + "/hotfix");
    OfflineHotfixUrls.push_back(net.content.testHost + "/vantle_hotfix/local");
}

// Teardown does nothing if OnDestroy already ran it. Calling it here covers a manager that is
// destroyed without that call.
NetLibManager::~NetLibManager() {
    Teardown();
}

void NetLibManager::Register() {
    Engine::ComponentRegistry::Register<NetLibManager>();
}

void NetLibManager::Init() {
    // The cast through uint32 undoes the signed storage of GenerateMessageId: a saved -1 is read
    // back as 4294967295, where a direct widening to 64 bits would give a huge id.
    sequence_ = static_cast<std::uint32_t>(Engine::PlayerPrefs::GetInt(MessageIdKey, 0));
    working_ = Client.Startup();
}

// Does nothing outside test mode. Startup loads the channels again, so a newly selected test
// server takes effect; the pools, the objects in use and the id counter are left as they are.
void NetLibManager::RestartNetwork() {
    if (!ProjectConfig::IS_TEST_MODE()) return;
    Client.Shutdown();
    working_ = Client.Startup();
}

// Increments first, so with nothing saved the first id is 1. The preference holds only the low 32
// bits: id 2147483648 is stored as -2147483648, and Init turns it back into 2147483648.
std::uint64_t NetLibManager::GenerateMessageId() {
    ++sequence_;
    Engine::PlayerPrefs::SetInt(MessageIdKey,
                                static_cast<std::int32_t>(static_cast<std::uint32_t>(sequence_)));
    return sequence_;
}

NetLib::GeneralHttpRequest* NetLibManager::CreateGeneralHttpRequest(std::string_view url,
                                                                    std::string_view method,
                                                                    std::uint32_t timeout_ms,
                                                                    std::uint32_t retry) {
    return CreateGeneralHttpRequest(GenerateMessageId(), url, method, timeout_ms, retry);
}

// Takes the id from the caller and leaves the saved counter alone; the overload without an id
// draws a fresh one and ends up here.
NetLib::GeneralHttpRequest* NetLibManager::CreateGeneralHttpRequest(std::uint64_t messageId,
                                                                    std::string_view url,
                                                                    std::string_view method,
                                                                    std::uint32_t timeout_ms,
                                                                    std::uint32_t retry) {
    auto* request = Take<NetLib::GeneralHttpRequest>(GeneralHttpRequestPool);
    request->Init(messageId, url, method, timeout_ms, retry);
    return request;
}

NetLib::ApiServerHttpRequest* NetLibManager::CreateApiServerHttpRequest(std::uint64_t userid,
                                                                        std::int64_t serverTime,
                                                                        std::string_view url,
                                                                        std::uint32_t timeout_ms,
                                                                        std::uint32_t retry) {
    auto* request = Take<NetLib::ApiServerHttpRequest>(ApiServerHttpRequestPool);
    request->Init(userid, serverTime, GenerateMessageId(), url, timeout_ms, retry);
    return request;
}

NetLib::GeneralUdpRequest* NetLibManager::CreateGeneralUdpRequest(std::string_view url,
                                                                  std::uint32_t timeout_ms,
                                                                  std::uint32_t retry) {
    return CreateGeneralUdpRequest(GenerateMessageId(), url, timeout_ms, retry);
}

NetLib::GeneralUdpRequest* NetLibManager::CreateGeneralUdpRequest(std::uint64_t messageId,
                                                                  std::string_view url,
                                                                  std::uint32_t timeout_ms,
                                                                  std::uint32_t retry) {
    auto* request = Take<NetLib::GeneralUdpRequest>(GeneralUdpRequestPool);
    request->Init(messageId, url, timeout_ms, retry);
    return request;
}

NetLib::ApiServerUdpRequest* NetLibManager::CreateApiServerUdpRequest(std::uint64_t userid,
                                                                      std::string_view url,
                                                                      std::uint32_t timeout_ms,
                                                                      std::uint32_t retry) {
    auto* request = Take<NetLib::ApiServerUdpRequest>(ApiServerUdpRequestPool);
    request->Init(userid, GenerateMessageId(), url, timeout_ms, retry);
    return request;
}

NetLib::FileDownloader* NetLibManager::CreateFileDownloader(std::string_view path, std::string_view url,
                                                            std::uint32_t timeout_ms, std::uint32_t retry) {
    auto* request = Take<NetLib::FileDownloader>(FileDownloaderPool);
    // By now the object has left the pool. Without the Discard below, a failed Init would leave it
    // in owned_ but out of reach of later Take calls until teardown. The caller still sees the
    // original error.
    try {
        request->Init(path, GenerateMessageId(), url, timeout_ms, retry);
    } catch (...) {
        request->Discard();  // an old file in the way: the request fails back into its pool
        throw;
    }
    return request;
}

// Block is either a plain pointer or a shared_ptr, and its type decides which Init is used. Moving
// a plain pointer just copies it, so one body serves both kinds.
template <typename Cursor, typename Block>
Cursor* NetLibManager::MakeCursor(Orvane::List::SlistQueue<Cursor>& pool, Block buf) {
    auto* cursor = Take<Cursor>(pool);
    cursor->Init(std::move(buf));
    return cursor;
}

BufferBlockReader* NetLibManager::CreateBufferBlockReader(NetLib::BufferBlock* buf) {
    return MakeCursor(BufferBlockReaderPool, buf);
}

BufferBlockReader* NetLibManager::CreateBufferBlockReader(std::shared_ptr<NetLib::BufferBlock> buf) {
    return MakeCursor(BufferBlockReaderPool, std::move(buf));
}

BufferBlockWriter* NetLibManager::CreateBufferBlockWriter(NetLib::BufferBlock* buf) {
    return MakeCursor(BufferBlockWriterPool, buf);
}

BufferBlockWriter* NetLibManager::CreateBufferBlockWriter(std::shared_ptr<NetLib::BufferBlock> buf) {
    return MakeCursor(BufferBlockWriterPool, std::move(buf));
}

void NetLibManager::ReleaseGeneralHttpRequest(NetLib::GeneralHttpRequest* request) {
    GiveRequest(GeneralHttpRequestPool, request, "GeneralHttpRequest");
}

// The queue's node type is the base class here, so the compiler would also accept a
// GeneralHttpRequest in it; this signature is what keeps other types out.
void NetLibManager::ReleaseApiServerHttpRequest(NetLib::ApiServerHttpRequest* request) {
    GiveRequest(ApiServerHttpRequestPool, request, "ApiServerHttpRequest");
}

void NetLibManager::ReleaseGeneralUdpRequest(NetLib::GeneralUdpRequest* request) {
    GiveRequest(GeneralUdpRequestPool, request, "GeneralUdpRequest");
}

void NetLibManager::ReleaseApiServerUdpRequest(NetLib::ApiServerUdpRequest* request) {
    GiveRequest(ApiServerUdpRequestPool, request, "ApiServerUdpRequest");
}

void NetLibManager::ReleaseFileDownloader(NetLib::FileDownloader* request) {
    GiveRequest(FileDownloaderPool, request, "FileDownloader");
}

void NetLibManager::ReleaseBufferBlockReader(BufferBlockReader* reader) {
    GiveCursor(BufferBlockReaderPool, reader, "BufferBlockReader");
}

void NetLibManager::ReleaseBufferBlockWriter(BufferBlockWriter* writer) {
    GiveCursor(BufferBlockWriterPool, writer, "BufferBlockWriter");
}

// Takes the whole queue from the client and frees each record once its text is appended. Content
// goes in unescaped, so it has to be JSON already: records {"a":1} and {"b":2} give
// [{"a":1},{"b":2}], and an empty queue gives [].
std::string NetLibManager::GetRecords() {
    std::string json = "[";
    for (NetLib::Record* record = Client.GetRecords(); record != nullptr;) {
        if (json.size() > 1) json += ',';
        json += record->Content;
        // Read before the delete, because the link lives inside the record.
        NetLib::Record* next = record->Next;
        delete record;
        record = next;
    }
    json += ']';
    return json;
}

void NetLibManager::SetChannelUdpDatagramHandler(const std::string& channel,
                                                 NetLib::UdpHandler::DatagramFn handler) {
    Client.SetChannelUdpDatagramHandler(channel, std::move(handler));
}

void NetLibManager::SetGlobalUdpDatagramHandler(NetLib::UdpHandler::DatagramFn handler) {
    Client.SetGlobalUdpDatagramHandler(std::move(handler));
}

// The address starts with the business channel's key, the same text under which the client loads
// that channel's addresses.
std::string NetLibManager::GetCheckHotfixUrl() {
    return PackageSettings::Current().net.business.key + "/api/checkupdate";
}

std::string NetLibManager::GetNimboSDKBIUrl() {
    return PackageSettings::Current().net.analytics.key + "/dotJSON";
}

void NetLibManager::Update() {
    // Advanced before the responses are handled, so a callback that reads ElapsedTime sees the
    // current frame included.
    elapsedTime_ += Engine::Time::deltaTime();
    Client.HandleResponse();
}

void NetLibManager::OnDestroy() {
    Teardown();
}

void NetLibManager::Teardown() {
    if (tornDown_) return;
    // Set before the work starts, so a second or nested call returns at once.
    tornDown_ = true;
    working_ = false;  // from here on, completion callbacks are skipped
    // The client stops while the requests still exist; freeing them first could leave the library
    // with callbacks into deleted objects.
    Client.Destroy();
    // Everything the manager made goes now, pooled or still held; script handles to it are refused.
    (void)GeneralHttpRequestPool.Flush();
    (void)ApiServerHttpRequestPool.Flush();
    (void)FileDownloaderPool.Flush();
    (void)GeneralUdpRequestPool.Flush();
    (void)ApiServerUdpRequestPool.Flush();
    (void)BufferBlockReaderPool.Flush();
    (void)BufferBlockWriterPool.Flush();
    // Comes after the flushes, because the queues only link these objects and would otherwise be
    // left pointing at freed ones.
    owned_.clear();
}
