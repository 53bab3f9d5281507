#pragma once

#include <sys/types.h>

#include <string>

namespace bench {

// nginx started from a temporary folder on 127.0.0.1 and an ephemeral port, answering every
// request with a two-byte body; stopped on destruction.
class NginxPeer {
  public:
    NginxPeer();
    ~NginxPeer();
    NginxPeer(const NginxPeer&) = delete;
    NginxPeer& operator=(const NginxPeer&) = delete;

    std::string Url(const std::string& path) const;

  private:
    void WriteConfig() const;
    void WaitUntilListening() const;

    std::string folder_;
    int port_ = 0;
    pid_t pid_ = -1;
};

}  // namespace bench
