#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/LogType.h"
#include "shell/diagnostics/BIRecord.h"
#include "shell/diagnostics/ReqData.h"
#include "shell/foundation/SingletonInScene.h"

// The single outlet for error reports and analytics ("BI") events: every error, assertion and
// exception of the engine log and every SendBIInfo becomes a JSON record in a memory queue; one
// unit is uploaded every 31st frame while online, and on pause, quit or destruction everything
// queued goes at once in one forced request that is also saved, so that a batch whose reply never
// came is sent again after the next start. Main thread only.
//
// Stored preferences: "BIMsgId" (the last record number), "SavedErrorLogs" (every force-sent batch
// not yet confirmed, SavedErrorLogStore) and "SavedErrorLogMessageIds" (ids of confirmed ones).
// A saved batch leaves the store only once a reply confirmed it, through either path, and the
// store is written to disk each time it changes, so a killed process loses no saved batch.
class CSErrorMonitor final : public Orvane::SingletonInSceneDontDestroy<CSErrorMonitor> {
    VANTLE_TYPE(CSErrorMonitor, "CSErrorMonitor")

public:
    using ReqData = ::ReqData;

    static constexpr const char* BIMsgIdKey = "BIMsgId";
    static constexpr const char* ForceRestartTemplate = "Assets/Prefabs/Window/ForceRestartWindowWithCanvas.prefab";
    static constexpr int luaTolerateExceptionCount = 30;
    static constexpr int kMaxReportsPerMessage = 10;  // a text is reported while seen at most this often before
    static constexpr int kFramesBetweenUploads = 29;
    static constexpr std::uint32_t kUploadTimeoutMs = 8000;

    static void Register();

    void Init();
    void ResetDatas();
    void SendBIInfo(const std::string& strEvent, const std::string& strAction, const std::string& strScene,
                    const std::string& msg);
    void TrySendBI(bool bForce = false);
    void AddLogIgnorePrefix(const std::string& prefix);
    std::string GetServerTime();
    static void OpenForceRestartWindow(const std::string& descKey);

    int serverTimeDelta() const { return serverTimeDelta_; }
    void SetServerTimeDelta(int seconds) { serverTimeDelta_ = seconds; }
    int userId() const { return userId_; }
    void SetUserId(int id) { userId_ = id; }
    bool errorWindowOpened() const { return errorWindowOpened_; }
    void SetErrorWindowOpened(bool opened) { errorWindowOpened_ = opened; }
    const std::string& TestCacheSendErrorLog() const { return testCacheLogStringBuider_; }
    int luaExceptionCount() const { return luaExceptionCount_; }
    bool isSending() const { return isSending_; }
    std::size_t queuedUnits() const { return sendLogQueue_.size(); }
    // Force-sent batches kept in the store until a reply confirms them.
    std::size_t savedBatches() const { return saved_.size(); }

    // The upload body of a unit: {"data":[records],"c_time":<seconds>,"token":"<GAME_TOKEN>"}.
    static std::string BuildBody(const ReqData& unit);
    static std::string GetBIUrl();

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    using Unit = std::shared_ptr<ReqData>;
    using SendDone = std::function<void(bool ok, std::uint64_t messageId)>;
    struct SavedBatch {
        Unit unit;
        bool inFlight = false;  // a request carries it and has not replied yet
    };

    void OnLogMessage(const std::string& condition, const std::string& stackTrace, Engine::LogType type);
    bool IsIgnored(const std::string& condition) const;
    bool CountReport(const std::string& condition);
    void EnQueueLog(const std::string& strEvent = "cserror", const std::string& strAction = "",
                    const std::string& strScene = "");
    void SetStaticMembers();
    void SendNormal();
    void SendForced();
    void OnNormalReply(const Unit& sent, bool ok, std::uint64_t messageId);
    void OnForcedReply(const Unit& sent, bool ok, std::uint64_t messageId);
    void SendUnit(const Unit& unit, SendDone done);
    void Recover();
    void LoadSavedBatches();
    void StoreSaved();
    bool IsQueued(const Unit& unit) const;
    bool IsSaved(const Unit& unit) const;
    void Unsave(const Unit& unit);
    void LogStep(const std::string& text) const;
    void Unsubscribe();

    int serverTimeDelta_ = 0;
    int userId_ = 0;
    bool errorWindowOpened_ = false;
    std::map<std::string, int, std::less<>> cacheLogStrMap_;
    std::deque<Unit> sendLogQueue_;
    BIRecord jsonDict_;
    std::string logContentStr_;
    std::string recordText_;  // scratch for the record's text
    std::set<std::uint64_t> cacheSentLogMessageIdsMap_;
    std::vector<SavedBatch> saved_;
    Unit normalInFlight_;  // the unit a normal upload is carrying
    int luaExceptionCount_ = 0;
    int lastRecordCpuTime_ = 0;
    bool isSending_ = false;
    int frameCount_ = 0;
    std::string testCacheLogStringBuider_;
    std::set<std::string, std::less<>> mapIgnorePrefix_;
    Engine::Event<const std::string&, const std::string&, Engine::LogType>::Token logToken_ = 0;
    bool initialized_ = false;
    bool registered_ = false;
};
