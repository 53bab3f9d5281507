/*
 * Turns error logs and BI reports into JSON records, queues them and uploads them over HTTP. Log
 * messages and SendBIInfo both end in EnQueueLog, which adds one unit to the queue; Update sends
 * the head at intervals, while pause, quit and destruction send the queue as one batch that is
 * also saved. Units are shared pointers compared by identity, which is how a reply finds its unit
 * in the queue and among the saved batches. A saved batch stays in the store until it is
 * confirmed, and Recover puts unconfirmed ones that no request carries back into the queue.
 */
#include "shell/diagnostics/CSErrorMonitor.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/diagnostics/ForceRestartWindow.h"
#include "shell/diagnostics/RestartWindowSeams.h"
#include "shell/diagnostics/SavedErrorLogStore.h"
#include "shell/foundation/ErrorMonitorLink.h"
#include "shell/net/NetLibManager.h"
#include "shell/sdk/PlatformInterface.h"
#include "shell/startup/ProjectConfig.h"

namespace {

constexpr std::string_view kLuaExceptionPrefix = "LuaException:";
constexpr const char* kNotFoundPrefix = "HTTP/1.1 404 Not Found";
constexpr const char* kTestCopySeparator = "\n------------割以永治-------------\n";

// Rounds to the nearest second: 1499 ms gives 1, 1500 ms gives 2.
std::int64_t UnixSecondsRounded() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return (ms + 500) / 1000;
}

// Decimal text of a number without a heap allocation.
struct Decimal {
    // A 64-bit value takes at most 20 characters with its sign, so the buffer is always large
    // enough. No terminating zero is written.
    explicit Decimal(std::int64_t value) {
        length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    }
    // The view points into this object. A temporary Decimal lasts until the end of the full
    // expression, so its text can be passed as an argument but must not be kept.
    std::string_view text() const { return {digits, length}; }
    char digits[24];
    std::size_t length;
};

}  // namespace

void CSErrorMonitor::Register() {
    Engine::ComponentRegistry::Register<CSErrorMonitor>();
}

void CSErrorMonitor::Awake() {
    SingletonInSceneDontDestroy::Awake();
    // A duplicate stays unregistered, so that its OnDestroy does not take away the log
    // subscription and the link that belong to the real instance.
    registered_ = !isDuplicate();
}

void CSErrorMonitor::Init() {
    AddLogIgnorePrefix(kNotFoundPrefix);
    // A nonzero token means the listener is already there; a second one would handle each message
    // twice.
    if (logToken_ == 0) {
        logToken_ = Engine::Debug::logMessageReceived().Add(
            [this](const std::string& condition, const std::string& stackTrace, Engine::LogType type) {
                OnLogMessage(condition, stackTrace, type);
            });
    }
    ErrorMonitorLink::Install([this](const std::string& event, const std::string& action, const std::string& scene,
                                     const std::string& msg) { SendBIInfo(event, action, scene, msg); });
    if (!initialized_) SetStaticMembers();
    initialized_ = true;
    // Loading comes first because Recover matches the loaded batches against the loaded confirmed
    // ids.
    LoadSavedBatches();
    Recover();
}

// The record object is reused, so values set here appear in the records that follow without being
// set again; EnQueueLog fills in the rest.
void CSErrorMonitor::SetStaticMembers() {
    auto& platform = NimboSDK::PlatformInterface::Instance();
    jsonDict_.Set("token", ProjectConfig::GAME_TOKEN());
    jsonDict_.Set("channelid", Decimal(platform.GetChannel()).text());
    jsonDict_.Set("env", ProjectConfig::IS_TEST_MODE() ? "0" : "1");
    jsonDict_.Set("os_name", platform.GetOSName());
    jsonDict_.Set("os_version", platform.GetOSVersion());
    jsonDict_.Set("os_model", platform.GetDeviceModel());
}

// Texts that had reached their report limit are recorded again after this, and the restart window
// can open again. Queued and saved units are not touched.
void CSErrorMonitor::ResetDatas() {
    cacheLogStrMap_.clear();
    luaExceptionCount_ = 0;
    errorWindowOpened_ = false;
}

void CSErrorMonitor::AddLogIgnorePrefix(const std::string& prefix) {
    // An empty prefix would match every message and silence the whole log.
    if (!prefix.empty()) mapIgnorePrefix_.insert(prefix);
}

std::string CSErrorMonitor::GetServerTime() {
    if (serverTimeDelta_ == 0) return "0";
    // Whole seconds since startup plus the delta, with the maximum keeping the clock part from
    // going backwards. With a delta of 1000 and 42.7 seconds of running time the result is "1042".
    lastRecordCpuTime_ = std::max(lastRecordCpuTime_, static_cast<int>(Engine::Time::realtimeSinceStartup()));
    return std::string(Decimal(static_cast<std::int64_t>(lastRecordCpuTime_) + serverTimeDelta_).text());
}

std::string CSErrorMonitor::GetBIUrl() {
    return NetLibManager::GetNimboSDKBIUrl();
}

void CSErrorMonitor::LogStep(const std::string& text) const {
    if (ProjectConfig::IS_LOG_ENABLED()) Engine::Debug::Log(text);
}

// ---- records -----------------------------------------------------------------------------

bool CSErrorMonitor::IsIgnored(const std::string& condition) const {
    return std::any_of(mapIgnorePrefix_.begin(), mapIgnorePrefix_.end(),
                       [&](const std::string& prefix) { return condition.starts_with(prefix); });
}

// Counts one more report of the text; false once it was reported more than the limit.
bool CSErrorMonitor::CountReport(const std::string& condition) {
    const auto found = cacheLogStrMap_.find(condition);
    if (found == cacheLogStrMap_.end()) {
        cacheLogStrMap_.emplace(condition, 1);
        return true;
    }
    // The first report stores 1 and later ones raise the count until it exceeds the limit, so
    // limit + 1 reports pass. With a limit of 3, four pass and the fifth is refused.
    if (found->second > kMaxReportsPerMessage) return false;
    ++found->second;
    return true;
}

void CSErrorMonitor::OnLogMessage(const std::string& condition, const std::string& stackTrace,
                                  Engine::LogType type) {
    if (type == Engine::LogType::Warning || type == Engine::LogType::Log) return;
    if (IsIgnored(condition)) return;
    const bool lua = condition.starts_with(kLuaExceptionPrefix);
    // Counted before CountReport can end the call, so a Lua exception that repeats the same text
    // still moves towards the restart window after its records are suppressed.
    if (lua) ++luaExceptionCount_;
    if (luaExceptionCount_ > luaTolerateExceptionCount) OpenForceRestartWindow("force_restart_desc");
    if (!CountReport(condition)) return;
    if (lua) {
        logContentStr_.append("[Lua]").append(condition);
    } else {
        logContentStr_.append(condition).append("\n").append(stackTrace);
    }
    EnQueueLog();
}

void CSErrorMonitor::SendBIInfo(const std::string& strEvent, const std::string& strAction,
                                const std::string& strScene, const std::string& msg) {
    // logContentStr_ is a shared buffer: the text is put there first, and EnQueueLog moves it into
    // the record and clears it.
    logContentStr_.append(msg);
    EnQueueLog(strEvent, strAction, strScene);
    if (ProjectConfig::IS_LOG_ENABLED()) {
        Engine::Debug::Log("[CSErrorLog]添加一条待发送的BIInfo, event = " + strEvent + ", scene = " + strScene +
                           ", action = " + strAction + ", msg = " + msg);
    }
}

void CSErrorMonitor::EnQueueLog(const std::string& strEvent, const std::string& strAction,
                                const std::string& strScene) {
    jsonDict_.Set("event", strEvent);
    // The reused record would otherwise carry over the action or scene of the previous report.
    if (strAction.empty()) jsonDict_.Remove("action");
    else jsonDict_.Set("action", strAction);
    if (strScene.empty()) jsonDict_.Remove("scene");
    else jsonDict_.Set("scene", strScene);
    // The counter lives in PlayerPrefs, so numbering continues from run to run; with nothing
    // stored the first record gets 1.
    const int biId = Engine::PlayerPrefs::GetInt(BIMsgIdKey, 0) + 1;
    Engine::PlayerPrefs::SetInt(BIMsgIdKey, biId);
    jsonDict_.Set("bi_id", Decimal(biId).text());
    jsonDict_.Set("msg", logContentStr_);
    // Without this the next record would begin with the text of this one.
    logContentStr_.clear();
    jsonDict_.Set("client_time", Decimal(UnixSecondsRounded()).text());
    // Until a positive user id is set, the one stored in PlayerPrefs stands in, or 0 when there is
    // none.
    const int user = userId_ > 0 ? userId_ : Engine::PlayerPrefs::GetInt(ProjectConfig::UserIdForHostKey, 0);
    jsonDict_.Set("userid", Decimal(user).text());
    jsonDict_.Set("cs_time", GetServerTime());
    jsonDict_.Set("app_version", ProjectConfig::CLIENT_CODE_VERSION());
    jsonDict_.Set("network", Decimal(static_cast<int>(Engine::Application::internetReachability())).text());
    jsonDict_.WriteTo(recordText_);
    // Each unit starts with a single record; only a forced send merges several into one.
    auto unit = std::make_shared<ReqData>();
    unit->messageList.push_back(recordText_);
    sendLogQueue_.push_back(std::move(unit));
    LogStep("[CSErrorLog]step.enqueue log");
}

// ---- uploads -----------------------------------------------------------------------------

void CSErrorMonitor::Update() {
    if (Engine::Application::internetReachability() == Engine::NetworkReachability::NotReachable) return;
    // Counts frames with a network only. With a limit of 2, three frames raise the counter from 0
    // to 3 and the fourth uploads.
    if (frameCount_ <= kFramesBetweenUploads) {
        ++frameCount_;
        return;
    }
    frameCount_ = 0;
    TrySendBI(false);
}

void CSErrorMonitor::TrySendBI(bool bForce) {
    if (sendLogQueue_.empty()) return;
    // A forced send does not wait for a running normal upload, while normal uploads go one at a
    // time.
    if (bForce) {
        SendForced();
    } else if (!isSending_) {
        SendNormal();
    }
}

std::string CSErrorMonitor::BuildBody(const ReqData& unit) {
    // Only an estimate to avoid regrowth: 64 for the frame around the records, and one comma for
    // each record.
    std::size_t size = 64;
    for (const std::string& record : unit.messageList) size += record.size() + 1;
    std::string body;
    body.reserve(size);
    body.append("{\"data\":[");
    for (std::size_t i = 0; i < unit.messageList.size(); ++i) {
        if (i > 0) body += ',';
        // Records are already JSON objects, so they are joined as they are; escaping them would
        // turn them into strings. Two records give {"data":[r1,r2],"c_time":...,"token":"..."}.
        body += unit.messageList[i];
    }
    body.append("],\"c_time\":").append(Decimal(UnixSecondsRounded()).text()).append(",\"token\":\"");
    BIRecord::AppendEscaped(body, ProjectConfig::GAME_TOKEN());
    body.append("\"}");
    return body;
}

// The head is sent as a copy: a fresh message id goes into the copy only, so a failed unit is
// retried under a new id. The reply removes that very unit, wherever it is now.
void CSErrorMonitor::SendNormal() {
    const Unit head = sendLogQueue_.front();
    // Both marks must be set before SendUnit, which may call back before it returns, for instance
    // without a working network manager. Set afterwards, they would stay on and block further
    // normal uploads.
    isSending_ = true;
    normalInFlight_ = head;
    SendUnit(std::make_shared<ReqData>(*head),
             [this, head](bool ok, std::uint64_t messageId) { OnNormalReply(head, ok, messageId); });
}

void CSErrorMonitor::OnNormalReply(const Unit& sent, bool ok, std::uint64_t messageId) {
    isSending_ = false;
    normalInFlight_.reset();
    // A forced send may have saved this unit while it was under way. Clearing the mark lets
    // Recover treat it like any other saved batch.
    for (SavedBatch& batch : saved_) {
        if (batch.unit == sent) batch.inFlight = false;
    }
    if (!ok) {
        LogStep("[CSErrorLog]step.send callback收到一条普通ErrorLog请求回复，失败，messageId = " +
                std::to_string(messageId));
        // The unit is still in the queue, so a later Update tries it again.
        return;
    }
    // The unit is searched for because the queue may have been rebuilt or emptied since the upload
    // began.
    const auto found = std::find(sendLogQueue_.begin(), sendLogQueue_.end(), sent);
    if (found != sendLogQueue_.end()) sendLogQueue_.erase(found);
    if (IsSaved(sent)) {
        Unsave(sent);
        StoreSaved();
    }
    LogStep("[CSErrorLog]step.send callback 收到一条普通ErrorLog请求回复，成功，messageId = " +
            std::to_string(messageId));
}

// Everything queued goes as one batch, which joins the saved batches before its reply can come.
// Saved units that were queued for a retry are in it, so it takes their place in the store. A unit
// that a normal upload is carrying stays out of the batch (sending it twice would duplicate it on
// the server) and is saved as it is, until its own reply confirms it.
void CSErrorMonitor::SendForced() {
    cacheSentLogMessageIdsMap_.clear();
    auto merged = std::make_shared<ReqData>();
    std::deque<Unit> kept;
    for (const Unit& unit : sendLogQueue_) {
        if (unit == normalInFlight_) {
            kept.push_back(unit);
            if (!IsSaved(unit)) saved_.push_back({unit, true});
            continue;
        }
        merged->messageList.insert(merged->messageList.end(), unit->messageList.begin(), unit->messageList.end());
        Unsave(unit);
    }
    sendLogQueue_ = std::move(kept);
    // The queue held nothing but the unit already under way, so there is nothing new to send and
    // only the store is brought up to date.
    if (merged->messageList.empty()) {
        StoreSaved();
        return;
    }
    saved_.push_back({merged, true});
    // Unlike a normal upload this sends the unit itself, not a copy, so the message id assigned by
    // SendUnit stays on the saved batch.
    SendUnit(merged, [this, merged](bool ok, std::uint64_t messageId) { OnForcedReply(merged, ok, messageId); });
    // Stored after SendUnit so that the batch is written with its message id, which Recover later
    // compares with the confirmed ids.
    StoreSaved();
    LogStep("[CSErrorLog]step.force send 所有待发送的ErrorLog已强制发送并保存, messageId = " +
            std::to_string(merged->messageId));
}

// On success the batch leaves the store. On failure it stays saved, no longer marked as under way,
// so the Recover call at the end queues it for a normal upload.
void CSErrorMonitor::OnForcedReply(const Unit& sent, bool ok, std::uint64_t messageId) {
    for (SavedBatch& batch : saved_) {
        if (batch.unit == sent) batch.inFlight = false;
    }
    if (ok) {
        if (cacheSentLogMessageIdsMap_.insert(messageId).second) {
            LogStep("[CSErrorLog]step.force send callback 收到一条Force ErrorLog请求回复，messageId = " +
                    std::to_string(messageId));
        }
        Unsave(sent);
    }
    SavedErrorLogStore::WriteConfirmedIds(cacheSentLogMessageIdsMap_);
    Recover();
}

// `done` may run before this returns: with success for an empty unit, with failure when there is
// no working network manager, both with id 0. Callers must have their state ready by then.
void CSErrorMonitor::SendUnit(const Unit& unit, SendDone done) {
    if (unit->messageList.empty()) {
        done(true, 0);
        return;
    }
    NetLibManager* net = NetLibManager::Instance();
    if (net == nullptr || !net->Working()) {
        done(false, 0);
        return;
    }
    const std::string url = GetBIUrl();
    // A unit that already has an id, such as a batch from an earlier forced send, is sent under
    // that id again; one with id 0 gets the id of the new request.
    NetLib::GeneralHttpRequest* request =
        unit->messageId != 0 ? net->CreateGeneralHttpRequest(unit->messageId, url, "POST", kUploadTimeoutMs, 0)
                             : net->CreateGeneralHttpRequest(url, "POST", kUploadTimeoutMs, 0);
    unit->messageId = request->MessageId;
    try {
        request->SetHeader("Content-Type", std::string("application/octet-stream"));
        request->SetHeader(ProjectConfig::NET_CLIENT_HEADER_KEY(),
                           ProjectConfig::GenerateClientHeader(ProjectConfig::CLIENT_CODE_VERSION()) + ";app(0)");
        const std::string body = BuildBody(*unit);
        request->SetRequestString(body);
        if (ProjectConfig::IS_TEST_MODE()) {
            testCacheLogStringBuider_.append(kTestCopySeparator)
                .append(std::to_string(request->MessageId))
                .append("->")
                .append(body);
        }
        // The reply can arrive after the monitor is gone, and `done` holds a plain pointer to it,
        // so the reference is checked before `done` runs.
        const Engine::Ref<CSErrorMonitor> self(this);
        request->SetCallback([self, request, done] {
            if (self) done(request->Rcode == NetLib::ResultCode::Succeeded, request->MessageId);
        });
        request->Send();
    } catch (const std::exception& e) {
        // An exception while the request is filled in or sent counts as a failed upload, so the
        // unit stays where it was, queued or saved.
        Engine::Debug::LogWarning(std::string("[CSErrorLog]upload not sent: ") + e.what());
        request->Discard(e.what());
        done(false, unit->messageId);
    }
}

// ---- saved batches -----------------------------------------------------------------------

void CSErrorMonitor::LoadSavedBatches() {
    for (ReqData& batch : SavedErrorLogStore::ReadBatches()) {
        // Not marked as under way, since no request of this run carries the batch; Recover may
        // therefore queue it.
        saved_.push_back({std::make_shared<ReqData>(std::move(batch)), false});
    }
    // A batch whose id is listed here was delivered although it is still in the store, so Recover
    // drops it and does not send it twice.
    const std::set<std::uint64_t> confirmed = SavedErrorLogStore::ReadConfirmedIds();
    cacheSentLogMessageIdsMap_.clear();
    if (!confirmed.empty()) cacheSentLogMessageIdsMap_ = confirmed;
}

// Saved batches that no request is carrying go back to the queue (once: one already queued stays
// where it is); confirmed ones leave the store. Every other saved batch stays saved.
void CSErrorMonitor::Recover() {
    if (saved_.empty()) {
        LogStep("[CSErrorLog]step.recover 没有需要恢复的ErrorLog");
        // With no batches left the ids have nothing to match, so the store is written empty.
        cacheSentLogMessageIdsMap_.clear();
        StoreSaved();
        return;
    }
    // Collected first and removed after the loop, because Unsave erases from the very vector being
    // iterated.
    std::vector<Unit> confirmed;
    for (const SavedBatch& batch : saved_) {
        const std::uint64_t id = batch.unit->messageId;
        if (batch.inFlight) continue;
        if (cacheSentLogMessageIdsMap_.count(id) != 0) {
            LogStep("[CSErrorLog]step.recover 本条已发送成功，无需恢复， messageId = " + std::to_string(id));
            confirmed.push_back(batch.unit);
        } else if (!IsQueued(batch.unit)) {
            sendLogQueue_.push_back(batch.unit);
            LogStep("[CSErrorLog]step.recover 恢复一条待发送的ErrorLog, messageId = " + std::to_string(id));
        }
    }
    for (const Unit& unit : confirmed) Unsave(unit);
    cacheSentLogMessageIdsMap_.clear();
    StoreSaved();
}

bool CSErrorMonitor::IsQueued(const Unit& unit) const {
    return std::find(sendLogQueue_.begin(), sendLogQueue_.end(), unit) != sendLogQueue_.end();
}

bool CSErrorMonitor::IsSaved(const Unit& unit) const {
    return std::any_of(saved_.begin(), saved_.end(), [&](const SavedBatch& b) { return b.unit == unit; });
}

void CSErrorMonitor::Unsave(const Unit& unit) {
    std::erase_if(saved_, [&](const SavedBatch& batch) { return batch.unit == unit; });
}

// Both keys, then the file: a kill after this call finds every unconfirmed batch on disk.
void CSErrorMonitor::StoreSaved() {
    std::vector<const ReqData*> batches;
    batches.reserve(saved_.size());
    // The pointers are borrowed from saved_, which must not change until WriteBatches has
    // returned.
    for (const SavedBatch& batch : saved_) batches.push_back(batch.unit.get());
    SavedErrorLogStore::WriteBatches(batches);
    SavedErrorLogStore::WriteConfirmedIds(cacheSentLogMessageIdsMap_);
    Engine::PlayerPrefs::Save();
}

// ---- restart window and lifecycle --------------------------------------------------------

void CSErrorMonitor::OpenForceRestartWindow(const std::string& descKey) {
    CSErrorMonitor* monitor = Instance();
    if (monitor == nullptr || monitor->errorWindowOpened_) return;
    // Set before loading, so that errors arriving meanwhile do not open a second window. It stays
    // set until ResetDatas, even if loading yields no instance.
    monitor->errorWindowOpened_ = true;
    RestartWindowSeams::LoadTemplate(ForceRestartTemplate, monitor->transform(),
                                     [descKey](Engine::GameObject* instance) {
                                         if (instance == nullptr) return;
                                         auto* window = instance->GetComponentInChildren<ForceRestartWindow>(true);
                                         if (window != nullptr) window->SetDescText(descKey);
                                     });
}

void CSErrorMonitor::OnApplicationPause(bool paused) {
    // A paused app can be killed without another call, so the queue is sent and saved now.
    if (paused) TrySendBI(true);
}

void CSErrorMonitor::OnApplicationQuit() {
    TrySendBI(true);
}

void CSErrorMonitor::Unsubscribe() {
    // The listener and the link both hold a pointer to this object and must go before it does.
    if (logToken_ != 0) Engine::Debug::logMessageReceived().Remove(logToken_);
    logToken_ = 0;
    ErrorMonitorLink::Install({});
}

void CSErrorMonitor::OnDestroy() {
    if (!registered_) return;
    // The forced send also stores the batch, so LoadSavedBatches can bring it back in a later run
    // if no reply is handled.
    TrySendBI(true);
    Unsubscribe();
}
