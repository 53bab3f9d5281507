#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Engine {

// Receives the body of a web request. The transfer calls it off the main thread while the request
// is in flight; read what it gathered on the main thread once the request is done.
class DownloadHandler {
  public:
    virtual ~DownloadHandler() = default;

    // Each piece of the (decoded) body, in order.
    virtual void ReceiveData(std::span<const std::uint8_t> chunk) = 0;
    // Once, after an answer below 400 arrived whole. Heavy work (decoding) belongs here: it runs on a
    // worker. A non-empty result is an error text; the request then ends as a data processing error.
    virtual std::string CompleteContent() { return {}; }
};

}  // namespace Engine
