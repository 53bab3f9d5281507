#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shell/foundation/SingletonInScene.h"
#include "shell/testing/HttpListenerContext.h"
#include "shell/testing/OVInputManager.h"

namespace httplib {
class Server;
}

// The HTTP control server of test builds: each request is held on a worker thread while the main
// thread hands it, in arrival order, to the Lua handlers (or answers it itself). Off unless test
// mode is on; listens on the package's testing address and port (127.0.0.1:9003 by default).
class AutoTestingServer final : public Orvane::SingletonInSceneDontDestroy<AutoTestingServer> {
    VANTLE_TYPE(AutoTestingServer, "AutoTestingServer")

public:
    using Handler = std::function<bool(std::shared_ptr<HttpListenerContext>)>;

    // How long a worker waits for the main thread to answer before giving up with 504.
    static constexpr int kAnswerTimeoutMs = 30000;

    static void Register();

    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

    void SetRequestHandleFunc(Handler handler) { m_requestHandler.push_back(std::move(handler)); }
    void ClearRequestHandleFuncs() { m_requestHandler.clear(); }
    void HandleRequestDefault(const std::shared_ptr<HttpListenerContext>& context);
    static void FillResponseWithStr(HttpListenerContext& response, const std::string& strData, bool bSetLength = true);

    bool StartRecord(TestInput::OVInputManager::CaptureFn listener);
    bool StopRecord();
    bool StartReplay(const std::vector<std::string>& lines, TestInput::OVInputManager::FinishFn finishListener,
                     TestInput::OVInputManager::ReplayFn listener);
    bool StopReplay();
    void ClearReplayActions();

    // Fetches url into writableFilePath + fileSaveRelativePath; a name that would not stay inside
    // that folder (TestFolderPath) is refused. Returns whether the download was started.
    bool DownloadFile(const std::string& url, const std::string& fileSaveRelativePath);

    void ShowClickPoint(const std::string& eventJson);
    void HideClickPoint() { bNeedDraw = false; }

    bool anyKey() const { return anyKey_; }
    void SetAnyKey(bool down) { anyKey_ = down; }
    bool listening() const { return listening_; }

    int concurrentCount = 20;
    unsigned int defaultTimeOutMs = 20000;
    std::string serverUrl;
    std::string writableFilePath;
    bool bNeedDraw = false;
    float fPositionX = 0;
    float fPositionY = 0;

private:
    void StartListening();
    void StopListening();
    // Worker thread: queues the request and waits for its answer; false when none came in time.
    bool Enqueue(const std::shared_ptr<HttpListenerContext>& context);
    bool InvokeHandlers(const std::shared_ptr<HttpListenerContext>& context);

    std::unique_ptr<httplib::Server> listener_;
    std::thread acceptThread_;
    std::mutex queueMutex_;
    std::deque<std::shared_ptr<HttpListenerContext>> m_httpListenerContextQueue;
    std::vector<Handler> m_requestHandler;
    // Contexts a handler took over and has not closed yet: kept alive for the scripts.
    std::vector<std::shared_ptr<HttpListenerContext>> answering_;
    std::vector<std::string> allowedOrigins_;
    bool anyKey_ = false;
    bool listening_ = false;
};
