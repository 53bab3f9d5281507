/*
 * Registers the network classes, cursors, manager and enums with a Lua environment. Small adapter
 * functions stand between the binder and the C++ classes: they range-check integers, view strings
 * as bytes, copy bytes back into strings and replace absent arguments with defaults. Scripts can
 * construct blocks and lookups themselves, but get requests and cursors from the manager's Create
 * methods. Blocks created by scripts are shared, while those inside a request are passed as plain
 * pointers and stay owned by it.
 */
#include "shell/net/LuaBindings.h"

#include "engine/core/Behaviour.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/LuaCallback.h"
#include "shell/net/Digest.h"
#include "shell/net/HttpSignature.h"
#include "shell/net/NetLibManager.h"
#include "shell/net/NetworkGetIps.h"
#include "shell/net/TextEncoding.h"
#include "shell/startup/PackageSettings.h"

using NetLib::ApiServerHttpRequest;
using NetLib::ApiServerUdpRequest;
using NetLib::BufferBlock;
using NetLib::FileDownloader;
using NetLib::GeneralHttpRequest;
using NetLib::GeneralUdpRequest;
using NetLib::HttpRequest;
using NetLib::UdpRequest;
using Scripting::ClassBinder;
using Scripting::EnumBinder;

namespace {

// Lua integers are 64-bit; sizes and counts that do not fit 32 bits are refused, not cut.
std::int32_t ToInt32(std::int64_t value) {
    // Negative values within range pass; judging them is left to the function that receives the
    // result. 3000000000 throws.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        throw std::out_of_range("value " + std::to_string(value) + " does not fit a 32-bit integer");
    }
    return static_cast<std::int32_t>(value);
}

std::uint32_t ToUInt32(std::int64_t value) {
    // Without the test for negatives, -1 would turn into 4294967295, a huge timeout or retry
    // count.
    if (value < 0 || value > std::numeric_limits<std::uint32_t>::max()) {
        throw std::out_of_range("value " + std::to_string(value) +
                                " does not fit an unsigned 32-bit integer");
    }
    return static_cast<std::uint32_t>(value);
}

// The span does not own its bytes, so `text` must outlive its use. The callers here pass their own
// string parameters, which last until the call returns.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return NetLib::Digest::Bytes(text);
}

// Built from a range, not a C string, so zero bytes survive. Lua strings hold arbitrary bytes,
// which makes them fit for binary data.
std::string Text(std::span<const std::uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// ---- blocks and cursors ---------------------------------------------------------------------

// A script's blocks are shared, so that a reader or writer over one keeps it alive after the script
// dropped it.
std::shared_ptr<BufferBlock> NewBlock() {
    return std::make_shared<BufferBlock>();
}
// The three factories differ by argument count: none, a size, or data with a size.
std::shared_ptr<BufferBlock> NewSizedBlock(std::int64_t bytes) {
    return std::make_shared<BufferBlock>(ToInt32(bytes));
}
std::shared_ptr<BufferBlock> NewFilledBlock(std::string data, std::int64_t bytes) {
    return std::make_shared<BufferBlock>(Bytes(data), ToInt32(bytes));
}

// Without a count the one-argument overload takes the whole string; a count outside 32 bits throws
// before the block is touched.
void SetData(BufferBlock* block, std::string data, std::optional<std::int64_t> bytes) {
    if (bytes) {
        block->SetData(Bytes(data), ToInt32(*bytes));
    } else {
        block->SetData(Bytes(data));
    }
}
// Here the third argument names a text encoding, where `SetData` has a byte count.
void SetEncodedData(BufferBlock* block, std::string text, std::string encoding) {
    block->SetData(text, NetLib::TextEncoding::Named(encoding));
}

// An absent count is replaced by the string's own length, since the call below passes a count
// either way.
void AppendData(BufferBlock* block, std::string data, std::optional<std::int64_t> bytes) {
    block->AppendData(Bytes(data), bytes ? ToInt32(*bytes) : static_cast<std::int32_t>(data.size()));
}
void AppendEncodedData(BufferBlock* block, std::string text, std::string encoding) {
    block->AppendData(text, NetLib::TextEncoding::Named(encoding));
}

void Hold(BufferBlock* block, std::int64_t bytes) {
    block->Hold(ToInt32(bytes));
}
void Commit(BufferBlock* block, std::int64_t bytes) {
    block->Commit(ToInt32(bytes));
}
// An absent maximum is passed on as 0.
void Reset(BufferBlock* block, std::optional<std::int64_t> max) {
    block->Reset(ToInt32(max.value_or(0)));
}
void Enlarge(BufferBlock* block, std::int64_t total) {
    block->Enlarge(ToInt32(total));
}
// Returns a copy: later changes to the block do not show in the string, and each read of `Data`
// copies the whole content. A script that needs it repeatedly should keep the result.
std::string BlockData(BufferBlock* block) {
    return Text(block->content());
}
std::int32_t BlockBytes(BufferBlock* block) {
    return block->Bytes();
}
std::int32_t BlockCapacity(BufferBlock* block) {
    return block->capacity();
}
// Without an encoding the block's own default overload decides. Also serves `GetResponseString`.
std::string BlockString(BufferBlock* block, std::optional<std::string> encoding) {
    return encoding ? block->GetString(NetLib::TextEncoding::Named(*encoding)) : block->GetString();
}

// Cursors over a script's own block keep it; those over a request's block borrow it.
void InitKeptReader(BufferBlockReader* reader, std::shared_ptr<BufferBlock> block) {
    reader->Init(std::move(block));
}
void InitBorrowedReader(BufferBlockReader* reader, BufferBlock* block) {
    // A plain pointer keeps nothing alive, so the request that owns the block has to outlast the
    // use of this reader. The same holds for the borrowed writer.
    reader->Init(block);
}
void InitKeptWriter(BufferBlockWriter* writer, std::shared_ptr<BufferBlock> block) {
    writer->Init(std::move(block));
}
void InitBorrowedWriter(BufferBlockWriter* writer, BufferBlock* block) {
    writer->Init(block);
}

std::optional<std::string> Read(BufferBlockReader* reader, std::int64_t byteNumber) {
    // A count outside 32 bits yields nil here, not the exception that `ToInt32` would throw.
    // Without the test, 4294967297 would be cut to 1 and read a single byte.
    if (byteNumber < std::numeric_limits<std::int32_t>::min() ||
        byteNumber > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    auto bytes = reader->read(static_cast<std::int32_t>(byteNumber));
    // Nil means that the reader returned nothing; a present but empty result becomes an empty
    // string, so scripts can tell the two apart.
    return bytes ? std::optional<std::string>(Text(*bytes)) : std::nullopt;
}

bool Write(BufferBlockWriter* writer, std::string bytes) {
    return writer->write(Bytes(bytes));
}

// Two functions under one name form an overload set. For `SetData` and `AppendData`, a string
// after the data is an encoding name, an integer is a byte count, and leaving it out suits only
// the counted form, whose last argument is optional.
void BindBlocks(Scripting::LuaEnv& env) {
    ClassBinder<BufferBlock>(env, "NetLib.BufferBlock")
        .Factory<&NewBlock, &NewSizedBlock, &NewFilledBlock>()
        .Property<&BlockData>("Data")
        .Property<&BlockBytes>("Bytes")
        .Property<&BlockCapacity>("Capacity")
        .Method<&SetEncodedData, &SetData>("SetData")
        .Method<&Hold>("Hold")
        .Method<&Commit>("Commit")
        .Method<&AppendEncodedData, &AppendData>("AppendData")
        .Method<&BlockString>("GetString")
        .Method<&BufferBlock::Clear>("Clear")
        .Method<&Reset>("Reset")
        .Method<&Enlarge>("Enlarge");
    // The cursors are registered without the "NetLib." prefix that the block has, and without a
    // factory. Scripts obtain them from `CreateBufferBlockReader` and `CreateBufferBlockWriter` of
    // the manager.
    ClassBinder<BufferBlockReader>(env, "BufferBlockReader")
        .Method<&InitKeptReader, &InitBorrowedReader>("Init")
        .Method<&BufferBlockReader::GetTotalRead>("GetTotalRead")
        .Method<&Read>("read")
        .Method<&BufferBlockReader::readMessageId>("readMessageId")
        .Method<&BufferBlockReader::GetLeftLength>("GetLeftLength")
        .Method<&BufferBlockReader::End>("End")
        .Method<&BufferBlockReader::Clear>("Clear");
    ClassBinder<BufferBlockWriter>(env, "BufferBlockWriter")
        .Method<&InitKeptWriter, &InitBorrowedWriter>("Init")
        .Method<&BufferBlockWriter::GetTotalWrite>("GetTotalWrite")
        .Method<&Write>("write")
        .Method<&BufferBlockWriter::writeMessageId>("writeMessageId")
        .Method<&BufferBlockWriter::Clear>("Clear");
}

// ---- HTTP requests --------------------------------------------------------------------------

template <typename Request>
void SetTimeout(Request* request, std::int64_t ms) {
    // The conversion throws before the assignment, so a bad value leaves the previous timeout in
    // place. The templates in this group serve `HttpRequest` and `UdpRequest`, which are bound as
    // separate base classes.
    request->TimeoutMs = ToUInt32(ms);
}
template <typename Request>
std::uint32_t Timeout(Request* request) {
    return request->TimeoutMs;
}
template <typename Request>
void SetMaxRetry(Request* request, std::int64_t retry) {
    request->MaxRetry = ToUInt32(retry);
}
template <typename Request>
std::uint32_t MaxRetry(Request* request) {
    return request->MaxRetry;
}
template <typename Request>
std::uint64_t MessageId(Request* request) {
    return request->MessageId;
}
template <typename Request>
void Abort(Request* request, std::optional<std::string> msg) {
    // The reason is optional for scripts; the request receives an empty string when it is left
    // out. `Discard` does the same.
    request->Abort(msg.value_or(""));
}
template <typename Request>
void Discard(Request* request, std::optional<std::string> msg) {
    request->Discard(msg.value_or(""));
}
template <typename Request>
void SetCallback(Request* request, std::function<void()> cb) {
    // The function is moved into the request, which then holds whatever the script's closure
    // captured.
    request->SetCallback(std::move(cb));
}
template <typename Request>
void SetCheckResponse(Request* request, std::function<std::string()> cb) {
    request->SetCheckResponse(std::move(cb));
}

// An absent address is passed on as absent, not as an empty string; only the channel falls back to
// "".
void SetConnectIp(HttpRequest* request, std::optional<std::string> ip, std::optional<std::string> channel) {
    request->SetConnectIp(std::move(ip), channel.value_or(""));
}
// An absent end becomes -1. Both positions stay 64-bit, so offsets beyond 2 GiB are not refused as
// other sizes here are.
void SetRange(HttpRequest* request, std::int64_t start, std::optional<std::int64_t> end) {
    request->SetRange(start, end.value_or(-1));
}

// Binds what all HTTP requests share; the derived classes add to it through `Base`. Properties
// given just a getter, such as `Rcode` or `ErrorMsg`, have no setter for scripts, while
// `TimeoutMs` and `MaxRetry` go through the checked setters.
void BindHttpRequest(Scripting::LuaEnv& env) {
    ClassBinder<HttpRequest>(env, "NetLib.HttpRequest")
        .Property<&MessageId<HttpRequest>>("MessageId")
        .Field<&HttpRequest::Url>("Url")
        .Field<&HttpRequest::Ip>("Ip")
        .Field<&HttpRequest::Method>("Method")
        .Field<&HttpRequest::Proxy>("Proxy")
        .Property<&Timeout<HttpRequest>, &SetTimeout<HttpRequest>>("TimeoutMs")
        .Field<&HttpRequest::ConnectTimeoutRatio>("ConnectTimeoutRatio")
        .Property<&MaxRetry<HttpRequest>, &SetMaxRetry<HttpRequest>>("MaxRetry")
        .Field<&HttpRequest::Range>("Range")
        .Property<&HttpRequest::Rcode>("Rcode")
        .Property<&HttpRequest::Status>("Status")
        .Property<&HttpRequest::Desc>("Desc")
        .Property<&HttpRequest::ErrorMsg>("ErrorMsg")
        .Property<&HttpRequest::RealUrl>("RealUrl")
        .Property<&HttpRequest::Host>("Host")
        .Property<&HttpRequest::RefCount>("RefCount")
        .Method<&HttpRequest::SetHeader>("SetHeader")
        .Method<&HttpRequest::SetRetryHeader>("SetRetryHeader")
        .Method<&HttpRequest::GetHeader>("GetHeader")
        .Method<&SetConnectIp>("SetConnectIp")
        .Method<&SetCallback<HttpRequest>>("SetCallback")
        .Method<&SetCheckResponse<HttpRequest>>("SetCheckResponse")
        .Method<&HttpRequest::SetLowSpeedThreshold>("SetLowSpeedThreshold")
        .Method<&SetRange>("SetRange")
        .Method<&HttpRequest::Send>("Send")
        .Method<&Abort<HttpRequest>>("Abort")
        .Method<&Discard<HttpRequest>>("Discard")
        .Method<&HttpRequest::Retain>("Retain");
}

// Points into the request, which keeps ownership, so the pointer is valid only as long as the
// request exists. Cursors over it use the borrowed overloads. `RespBody` works the same way.
BufferBlock* ReqBody(GeneralHttpRequest* request) {
    return &request->ReqBody;
}
BufferBlock* RespBody(GeneralHttpRequest* request) {
    return &request->RespBody;
}
// A copy of the bytes, in contrast to `ReqBody`, which gives access to the block itself. Changing
// the returned string does not change the request.
std::string Body(GeneralHttpRequest* request) {
    return Text(request->ReqBody.content());
}
// Shares the block's `SetData` adapter, so both treat an absent count alike.
void SetBody(GeneralHttpRequest* request, std::string data, std::optional<std::int64_t> bytes) {
    SetData(&request->ReqBody, std::move(data), bytes);
}
void AppendBody(GeneralHttpRequest* request, std::string data, std::optional<std::int64_t> bytes) {
    AppendData(&request->ReqBody, std::move(data), bytes);
}
void SetRequestString(GeneralHttpRequest* request, std::string text, std::optional<std::string> encoding) {
    if (encoding) {
        request->SetRequestString(text, NetLib::TextEncoding::Named(*encoding));
    } else {
        request->SetRequestString(text);
    }
}
std::string GetResponseString(GeneralHttpRequest* request, std::optional<std::string> encoding) {
    return BlockString(&request->RespBody, std::move(encoding));
}
std::optional<std::string> GetResponseHeader(GeneralHttpRequest* request, const std::string& key) {
    const NetLib::HeaderMap::Value* value = request->ResponseHeaders.Find(key);
    // A header that is missing and one that is present without a value both come back as nil;
    // scripts cannot tell them apart here.
    return value != nullptr ? *value : std::nullopt;
}

// Scripts sign with the configured secret; they never see it.
std::string Signature(ApiServerHttpRequest* request, std::string header, std::optional<bool> retry) {
    // The secret is looked up in the current settings on each call, and an absent `retry` counts
    // as false.
    return request->Signature(header, PackageSettings::Current().net.signatureSecret, retry.value_or(false));
}
std::string Sha256Hex(std::string data) {
    return NetLib::Digest::Hex(NetLib::Digest::Sha256(Bytes(data)));
}
// Returns the raw digest bytes, not hex, so that a result can serve as the key of the next call.
// Scripts can build a key chain this way and pass just the last result to `Hex`.
std::string HmacSha256(std::string key, std::string data) {
    return Text(NetLib::Digest::HmacSha256(Bytes(key), data));
}
std::string Hex(std::string bytes) {
    return NetLib::Digest::Hex(Bytes(bytes));
}

// `HttpRequest` is bound first, then the classes that name it as their base, directly or through
// `GeneralHttpRequest`. Keep a new class below its base.
void BindHttpClasses(Scripting::LuaEnv& env) {
    BindHttpRequest(env);
    ClassBinder<GeneralHttpRequest>(env, "NetLib.GeneralHttpRequest")
        .Base<HttpRequest>()
        .Property<&ReqBody>("ReqBody")
        .Property<&RespBody>("RespBody")
        .Property<&Body>("Body")
        .Property<&GeneralHttpRequest::ContentLength>("ContentLength")
        .Method<&SetBody>("SetBody")
        .Method<&AppendBody>("AppendBody")
        .Method<&SetRequestString>("SetRequestString")
        .Method<&GetResponseString>("GetResponseString")
        .Method<&GetResponseHeader>("GetResponseHeader")
        .Method<&GeneralHttpRequest::CompressBody>("CompressBody");
    // The hash helpers are static: they work on their arguments alone and need no request.
    ClassBinder<ApiServerHttpRequest>(env, "NetLib.ApiServerHttpRequest")
        .Base<GeneralHttpRequest>()
        .Field<&ApiServerHttpRequest::UserId>("UserId")
        .Field<&ApiServerHttpRequest::Addition>("Addition")
        .Field<&ApiServerHttpRequest::ServerTime>("ServerTime")
        .Method<&Signature>("Signature")
        .StaticMethod<&Sha256Hex>("Sha256Hex")
        .StaticMethod<&HmacSha256>("HmacSha256")
        .StaticMethod<&Hex>("Hex");
    // Derives from `HttpRequest` directly, so a downloader offers neither the body blocks nor the
    // response header lookup of `GeneralHttpRequest`.
    ClassBinder<FileDownloader>(env, "NetLib.FileDownloader")
        .Base<HttpRequest>()
        .Property<&FileDownloader::Path>("Path")
        .Property<&FileDownloader::DownloadBytes>("DownloadBytes")
        .Property<&FileDownloader::State>("State")
        .Method<&FileDownloader::DeleteFile>("DeleteFile")
        .Method<&FileDownloader::DisableRange>("DisableRange");
}

// ---- UDP requests ---------------------------------------------------------------------------

BufferBlock* ReqDatagram(GeneralUdpRequest* request) {
    // As with the HTTP bodies, the block belongs to the request and must not be used after it is
    // gone.
    return &request->ReqDatagram;
}
BufferBlock* RespDatagram(GeneralUdpRequest* request) {
    return &request->RespDatagram;
}
std::optional<std::string> Hash(ApiServerUdpRequest* request) {
    // Nil as long as the request holds no hash; otherwise a copy of the raw bytes, which `Hex` can
    // make printable.
    return request->Hash ? std::optional<std::string>(Text(*request->Hash)) : std::nullopt;
}
std::int32_t BodyLength(ApiServerUdpRequest* request) {
    return request->BodyLength;
}
void SetBodyLength(ApiServerUdpRequest* request, std::int64_t bytes) {
    // Refuses lengths beyond 32 bits, but a negative one within range is stored as given.
    request->BodyLength = ToInt32(bytes);
}

// Mirrors the HTTP side with the same templates, again from base to derived. `BodyLength` is
// writable through the checked setter, while `Hash` can only be read.
void BindUdpClasses(Scripting::LuaEnv& env) {
    ClassBinder<UdpRequest>(env, "NetLib.UdpRequest")
        .Property<&MessageId<UdpRequest>>("MessageId")
        .Field<&UdpRequest::Url>("Url")
        .Property<&Timeout<UdpRequest>, &SetTimeout<UdpRequest>>("TimeoutMs")
        .Property<&MaxRetry<UdpRequest>, &SetMaxRetry<UdpRequest>>("MaxRetry")
        .Property<&UdpRequest::Rcode>("Rcode")
        .Property<&UdpRequest::ErrorMsg>("ErrorMsg")
        .Property<&UdpRequest::RealUrl>("RealUrl")
        .Property<&UdpRequest::Host>("Host")
        .Property<&UdpRequest::RefCount>("RefCount")
        .Method<&SetCallback<UdpRequest>>("SetCallback")
        .Method<&SetCheckResponse<UdpRequest>>("SetCheckResponse")
        .Method<&UdpRequest::Send>("Send")
        .Method<&Abort<UdpRequest>>("Abort")
        .Method<&Discard<UdpRequest>>("Discard")
        .Method<&UdpRequest::Retain>("Retain");
    ClassBinder<GeneralUdpRequest>(env, "NetLib.GeneralUdpRequest")
        .Base<UdpRequest>()
        .Property<&ReqDatagram>("ReqDatagram")
        .Property<&RespDatagram>("RespDatagram");
    ClassBinder<ApiServerUdpRequest>(env, "NetLib.ApiServerUdpRequest")
        .Base<GeneralUdpRequest>()
        .Field<&ApiServerUdpRequest::UserId>("UserId")
        .Property<&BodyLength, &SetBodyLength>("BodyLength")
        .Property<&Hash>("Hash");
}

// ---- the manager and lookups ----------------------------------------------------------------

GeneralHttpRequest* CreateGeneralHttp(NetLibManager* net, std::string url, std::string method,
                                      std::int64_t timeout, std::int64_t retry) {
    // Timeout and retry are converted while the arguments are evaluated, so a value out of range
    // throws before the manager is called and no request is created. This holds for all the
    // request creators below.
    return net->CreateGeneralHttpRequest(url, method, ToUInt32(timeout), ToUInt32(retry));
}
// The caller supplies the message id here; the form without one has the URL as its first argument,
// which is how the two differ in a script.
GeneralHttpRequest* CreateGeneralHttpWithId(NetLibManager* net, std::uint64_t id, std::string url,
                                            std::string method, std::int64_t timeout, std::int64_t retry) {
    return net->CreateGeneralHttpRequest(id, url, method, ToUInt32(timeout), ToUInt32(retry));
}
// There is no method parameter, unlike the general form. `serverTime` keeps its 64 bits, so it is
// not limited to the 32-bit range of the timeout.
ApiServerHttpRequest* CreateApiServerHttp(NetLibManager* net, std::uint64_t userid, std::int64_t serverTime,
                                          std::string url, std::int64_t timeout, std::int64_t retry) {
    return net->CreateApiServerHttpRequest(userid, serverTime, url, ToUInt32(timeout), ToUInt32(retry));
}
GeneralUdpRequest* CreateGeneralUdp(NetLibManager* net, std::string url, std::int64_t timeout,
                                    std::int64_t retry) {
    return net->CreateGeneralUdpRequest(url, ToUInt32(timeout), ToUInt32(retry));
}
GeneralUdpRequest* CreateGeneralUdpWithId(NetLibManager* net, std::uint64_t id, std::string url,
                                          std::int64_t timeout, std::int64_t retry) {
    return net->CreateGeneralUdpRequest(id, url, ToUInt32(timeout), ToUInt32(retry));
}
ApiServerUdpRequest* CreateApiServerUdp(NetLibManager* net, std::uint64_t userid, std::string url,
                                        std::int64_t timeout, std::int64_t retry) {
    return net->CreateApiServerUdpRequest(userid, url, ToUInt32(timeout), ToUInt32(retry));
}
// Passes a share of the block on, so a script may drop its own reference while the reader is in
// use.
BufferBlockReader* CreateKeptReader(NetLibManager* net, std::shared_ptr<BufferBlock> block) {
    return net->CreateBufferBlockReader(std::move(block));
}
// Takes blocks that live inside a request; the manager gets no share in them.
BufferBlockReader* CreateBorrowedReader(NetLibManager* net, BufferBlock* block) {
    return net->CreateBufferBlockReader(block);
}
BufferBlockWriter* CreateKeptWriter(NetLibManager* net, std::shared_ptr<BufferBlock> block) {
    return net->CreateBufferBlockWriter(std::move(block));
}
BufferBlockWriter* CreateBorrowedWriter(NetLibManager* net, BufferBlock* block) {
    return net->CreateBufferBlockWriter(block);
}
FileDownloader* CreateFileDownloader(NetLibManager* net, std::string path, std::string url,
                                     std::int64_t timeout, std::int64_t retry) {
    return net->CreateFileDownloader(path, url, ToUInt32(timeout), ToUInt32(retry));
}

// The handler sees the shared block; it must copy what it keeps.
NetLib::UdpHandler::DatagramFn DatagramHandler(std::function<void(BufferBlock*)> fn) {
    // An empty function is refused at registration; otherwise the call would fail only when a
    // datagram arrives, far from the mistake. It also means that a handler cannot be removed by
    // passing an empty one.
    if (!fn) throw std::invalid_argument("a datagram handler function is required");
    // Script functions take a pointer, the network side hands over a reference. The lambda bridges
    // the two and owns the function from then on.
    return [fn = std::move(fn)](BufferBlock& block) { fn(&block); };
}
void SetChannelHandler(NetLibManager* net, std::string channel, std::function<void(BufferBlock*)> fn) {
    // The handler is built before the manager is called, so a refused function leaves the
    // channel's present handler as it was.
    net->SetChannelUdpDatagramHandler(channel, DatagramHandler(std::move(fn)));
}
void SetGlobalHandler(NetLibManager* net, std::function<void(BufferBlock*)> fn) {
    net->SetGlobalUdpDatagramHandler(DatagramHandler(std::move(fn)));
}

// Scripts get a copy of the list. Adding an entry to it has no effect on the manager until the
// list is assigned back through the setter, which replaces the whole list. The offline list
// behaves the same.
std::vector<std::string> OnlineHotfixUrls(NetLibManager* net) {
    return net->OnlineHotfixUrls;
}
void SetOnlineHotfixUrls(NetLibManager* net, std::vector<std::string> urls) {
    net->OnlineHotfixUrls = std::move(urls);
}
std::vector<std::string> OfflineHotfixUrls(NetLibManager* net) {
    return net->OfflineHotfixUrls;
}
void SetOfflineHotfixUrls(NetLibManager* net, std::vector<std::string> urls) {
    net->OfflineHotfixUrls = std::move(urls);
}
NetLibManager* Instance() {
    return NetLibManager::Instance();
}

// Each Create method has a Release method for the same type; the objects travel as plain pointers,
// so a script should pair them and drop its reference after the release. The class is registered
// without the "NetLib." prefix. Adapters are used where integers need checking or overloads need
// telling apart; the other methods are bound directly.
void BindManager(Scripting::LuaEnv& env) {
    ClassBinder<NetLibManager>(env, "NetLibManager")
        .Base<Engine::Behaviour>()
        .StaticProperty<&Instance>("Instance")
        .Method<&NetLibManager::Init>("Init")
        .Method<&NetLibManager::RestartNetwork>("RestartNetwork")
        .Method<&NetLibManager::FlushRequests>("FlushRequests")
        .Method<&NetLibManager::GenerateMessageId>("GenerateMessageId")
        .Method<&CreateGeneralHttp, &CreateGeneralHttpWithId>("CreateGeneralHttpRequest")
        .Method<&CreateApiServerHttp>("CreateApiServerHttpRequest")
        .Method<&CreateGeneralUdp, &CreateGeneralUdpWithId>("CreateGeneralUdpRequest")
        .Method<&CreateApiServerUdp>("CreateApiServerUdpRequest")
        .Method<&CreateFileDownloader>("CreateFileDownloader")
        .Method<&CreateKeptReader, &CreateBorrowedReader>("CreateBufferBlockReader")
        .Method<&CreateKeptWriter, &CreateBorrowedWriter>("CreateBufferBlockWriter")
        .Method<&NetLibManager::ReleaseGeneralHttpRequest>("ReleaseGeneralHttpRequest")
        .Method<&NetLibManager::ReleaseApiServerHttpRequest>("ReleaseApiServerHttpRequest")
        .Method<&NetLibManager::ReleaseGeneralUdpRequest>("ReleaseGeneralUdpRequest")
        .Method<&NetLibManager::ReleaseApiServerUdpRequest>("ReleaseApiServerUdpRequest")
        .Method<&NetLibManager::ReleaseFileDownloader>("ReleaseFileDownloader")
        .Method<&NetLibManager::ReleaseBufferBlockReader>("ReleaseBufferBlockReader")
        .Method<&NetLibManager::ReleaseBufferBlockWriter>("ReleaseBufferBlockWriter")
        .Method<&NetLibManager::GetRecords>("GetRecords")
        .Method<&SetChannelHandler>("SetChannelUdpDatagramHandler")
        .Method<&SetGlobalHandler>("SetGlobalUdpDatagramHandler")
        .Property<&NetLibManager::ElapsedTime>("ElapsedTime")
        .Property<&NetLibManager::Working>("Working")
        .Property<&OnlineHotfixUrls, &SetOnlineHotfixUrls>("OnlineHotfixUrls")
        .Property<&OfflineHotfixUrls, &SetOfflineHotfixUrls>("OfflineHotfixUrls")
        .StaticMethod<&NetLibManager::GetCheckHotfixUrl>("GetCheckHotfixUrl")
        .StaticMethod<&NetLibManager::GetNimboSDKBIUrl>("GetNimboSDKBIUrl");
}

// The script side becomes the sole owner of a lookup, unlike blocks, which cursors may share.
std::unique_ptr<NetLib::NetworkGetIps> NewLookup() {
    return std::make_unique<NetLib::NetworkGetIps>();
}
// Nil when the lookup holds no list, which differs from a list that is present but empty.
std::optional<NetLib::NetworkGetIps::IpList> Ips(NetLib::NetworkGetIps* lookup) {
    return lookup->ips();
}

void BindLookups(Scripting::LuaEnv& env) {
    ClassBinder<NetLib::NetworkGetIps>(env, "NetLib.NetworkGetIps")
        .Factory<&NewLookup>()
        .Field<&NetLib::NetworkGetIps::host>("host")
        .Property<&NetLib::NetworkGetIps::isDone>("isDone")
        .Property<&Ips>("ips")
        .Method<&NetLib::NetworkGetIps::Notify>("Notify");
}

// The numbers are written out here and not derived from a C++ enum, so the compiler will not
// notice if the two drift apart. The same name can stand for different numbers: `Unavailable` is
// 100 as a result code but 2 as a range state, so scripts must compare with the matching enum.
void BindEnums(Scripting::LuaEnv& env) {
    EnumBinder(env, "NetLib.ResultCode")
        .Value("Succeeded", 0)
        .Value("Error", 1)
        .Value("Timeout", 2)
        .Value("Except", 3)
        .Value("Abort", 4)
        .Value("Unavailable", 100)
        .Value("Not2xx", 101)
        .Value("Unknown", 102);
    EnumBinder(env, "NetLib.RangeState")
        .Value("Enable", 0)
        .Value("Disable", 1)
        .Value("Unavailable", 2)
        .Value("Error", 3);
}

}  // namespace

// The one function visible outside this source; the groups it calls each take care of their own
// base-before-derived order.
void BindNet(Scripting::LuaEnv& env) {
    BindEnums(env);
    BindBlocks(env);
    BindHttpClasses(env);
    BindUdpClasses(env);
    BindManager(env);
    BindLookups(env);
}
