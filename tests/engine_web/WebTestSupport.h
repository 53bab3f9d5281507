#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "engine/web/DownloadHandlerBuffer.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestAsyncOperation.h"

namespace Engine::Testing {

// Drains the main-thread queue until the operation is done, for at most `limit`.
inline bool DrainUntilDone(const AsyncOperation& operation,
                           std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!operation.isDone()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        MainThreadQueue::Drain();
        if (!operation.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Sends and waits; the request is done afterwards unless the bound ran out.
inline std::shared_ptr<WebRequestAsyncOperation> SendAndWait(const std::shared_ptr<WebRequest>& request) {
    auto operation = request->SendWebRequest();
    DrainUntilDone(*operation);
    return operation;
}

// The body a request's buffer handler holds; empty when it has none.
inline std::string TextOf(const WebRequest& request) {
    const auto buffer = std::dynamic_pointer_cast<DownloadHandlerBuffer>(request.downloadHandler());
    return buffer ? buffer->text() : std::string();
}

}  // namespace Engine::Testing
