#pragma once

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/web/WebTransfer.h"

namespace Engine {

// The one thread that runs every asynchronous web request on a shared libcurl multi handle
// (connections and TLS sessions are reused across requests). A transfer that ends is handed to the
// worker pool for its content step and then reports through its observer.
class WebTransferThread {
  public:
    // Started at first use; stopped (in-flight transfers dropped unreported) at process exit.
    static WebTransferThread& Shared();

    void Start(std::shared_ptr<WebTransfer> transfer);
    // Ends a running transfer as aborted; nothing happens when it has already ended.
    void Abort(const std::shared_ptr<WebTransfer>& transfer);
    // Joins the thread. Later starts are dropped, later aborts ignored.
    void Stop();

    ~WebTransferThread() = delete;  // see Shared()

  private:
    WebTransferThread();

    void Run();
    // With mutex_ held by the caller: false once stopping.
    bool TakeCommands(std::vector<std::shared_ptr<WebTransfer>>& starts,
                      std::vector<std::shared_ptr<WebTransfer>>& aborts);
    void Add(std::shared_ptr<WebTransfer> transfer);
    void Finish(CURL* easy, CURLcode code, bool aborted);
    void ReapFinished();
    void DropAll();

    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::vector<std::shared_ptr<WebTransfer>> starts_;
    std::vector<std::shared_ptr<WebTransfer>> aborts_;
    bool stopping_ = false;
    std::unordered_map<CURL*, std::shared_ptr<WebTransfer>> running_;  // transfer thread only
    std::thread thread_;
};

}  // namespace Engine
