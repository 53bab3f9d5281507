#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace peers {

// A request as the peer received it.
struct PeerRequest {
    std::string method;
    std::string target;  // as sent: origin form, or absolute form through a proxy
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first value of a header (any letter case), "" when absent.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
};

// The body the `size=N` knob sends: N bytes of a fixed pattern.
std::string PatternBody(size_t size);

// An HTTP or HTTPS server on 127.0.0.1 with an ephemeral port, answering every path and method.
// Query knobs (combinable):
//   status=N        answer with status N (default 200)
//   size=N          a body of N bytes of PatternBody
//   delay_ms=N      wait N ms before answering
//   reset=1         drop the connection without an answer
//   truncate=N      announce the whole body, send N bytes of it, then close
//   stall_after=N   send N bytes of the body, then send nothing more (until the peer stops, 10 s at most)
//   range=1         answer a Range header: 206 with Content-Range, 416 with "bytes */len" (else ignored)
//   gzip=1          send the body gzip-compressed, with Content-Encoding: gzip
//   close=1         answer with "Connection: close" (a client's kept connection would hold the
//                   peer's shutdown for the keep-alive time-out)
// (httplib drops request headers whose value is empty: the peer cannot show them.)
// Paths: /echo answers with the request body; /headers with the request headers, one
// "name: value" line each, in the order received. Every answer carries "X-Peer-Method".
class HttpPeer {
  public:
    struct TlsFiles {
        std::string certificatePath;
        std::string keyPath;
    };

    explicit HttpPeer(int workers = 16);
    HttpPeer(const TlsFiles& tls, int workers = 16);
    ~HttpPeer();
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    int port() const;
    // "http://127.0.0.1:PORT" (or https) followed by `pathAndQuery`.
    std::string Url(std::string_view pathAndQuery = "") const;
    // From now on `path` answers with these bytes (knobs still apply), e.g. a picture.
    void ServeBody(std::string path, std::string body);
    std::vector<PeerRequest> Requests() const;
    size_t RequestCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace peers
