#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace vantle::test {

// Debian's nginx serving a folder on 127.0.0.1, configured in a folder of its own: folders
// answer with their index.html (no redirect), files with ranges, as a production CDN would.
class NginxPeer {
public:
    static constexpr const char* kBinary = "/usr/sbin/nginx";

    NginxPeer(std::filesystem::path root, std::filesystem::path workDir);
    ~NginxPeer();

    // Starts nginx and waits (bounded) until it accepts connections.
    bool Start();
    std::string Url(const std::string& path) const;
    int port() const { return port_; }

private:
    void WriteConfig() const;

    std::filesystem::path root_;
    std::filesystem::path workDir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

}  // namespace vantle::test
