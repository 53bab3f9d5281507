#pragma once

#include <memory>
#include <utility>

#include "engine/routine/AsyncOperation.h"

namespace Engine {

class WebRequest;

// What SendWebRequest returns: done (completed event on the main thread) when the request's
// outcome is in. Success completes it; any other result fails it with the request's error text.
// Holding the operation keeps the request alive.
class WebRequestAsyncOperation : public AsyncOperation {
  public:
    explicit WebRequestAsyncOperation(std::shared_ptr<WebRequest> request) : request_(std::move(request)) {}

    const std::shared_ptr<WebRequest>& webRequest() const { return request_; }

  private:
    std::shared_ptr<WebRequest> request_;
};

}  // namespace Engine
