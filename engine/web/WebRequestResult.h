#pragma once

namespace Engine {

// How a web request ended.
enum class WebRequestResult {
    InProgress,       // not sent yet, or still running
    Success,          // an answer below 400
    ConnectionError,  // no answer: refused, unresolved, timed out, TLS refused, aborted, too many redirects
    ProtocolError,    // the server answered 400 or above
    DataProcessingError,  // the answer arrived but its download handler could not use it
};

}  // namespace Engine
