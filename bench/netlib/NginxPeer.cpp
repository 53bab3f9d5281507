/*
 * Runs a throwaway web server as a child process for the lifetime of one object. The constructor
 * picks a port, makes a temporary folder, writes the configuration there, spawns the server and
 * blocks until the port accepts a connection, so requests can be sent as soon as the object
 * exists. The order matters: the configuration needs both the folder and the port, and the server
 * reads it at startup.
 */
#include "bench/netlib/NginxPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace bench {
namespace {

constexpr const char* kNginx = "/usr/sbin/nginx";

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// A port the kernel just handed out and took back: free unless someone grabs it in between.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    // Binding to port 0 lets the kernel choose; getsockname then writes the chosen port back into
    // the address, still in network byte order.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("no free loopback port");
    }
    close(fd);
    return ntohs(address.sin_port);
}

}  // namespace

NginxPeer::NginxPeer() : port_(FreePort()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "netlib-bench-nginx-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
    WriteConfig();
    const std::string config = folder_ + "/nginx.conf";
    const std::string errorLog = folder_ + "/error.log";
    const char* argv[] = {kNginx,         "-p", folder_.c_str(),  "-c",
                          config.c_str(), "-e", errorLog.c_str(), nullptr};
    if (posix_spawn(&pid_, kNginx, nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        throw std::runtime_error("cannot start nginx");
    }
    WaitUntilListening();
}

NginxPeer::~NginxPeer() {
    if (pid_ > 0) {
        // The child must be gone before its folder is removed, so waitpid blocks until it has
        // exited, which also reaps it.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string NginxPeer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void NginxPeer::WriteConfig() const {
    std::ofstream config(folder_ + "/nginx.conf");
    const std::string& f = folder_;
    // With "daemon off" the spawned process stays the master, so pid_ remains the process to
    // signal. All temporary paths point into the folder, so no system directory has to be
    // writable. The huge keepalive_requests keeps connections from being closed and reopened in
    // the middle of a measurement.
    config << "daemon off;\nworker_processes 1;\npid " << f << "/nginx.pid;\nerror_log " << f
           << "/error.log warn;\nevents { worker_connections 1024; }\nhttp {\n  access_log off;\n"
           << "  client_body_temp_path " << f << "/body;\n  proxy_temp_path " << f << "/proxy;\n"
           << "  fastcgi_temp_path " << f << "/fastcgi;\n  uwsgi_temp_path " << f << "/uwsgi;\n"
           << "  scgi_temp_path " << f << "/scgi;\n  keepalive_requests 10000000;\n"
           << "  server {\n    listen 127.0.0.1:" << port_ << ";\n"
           << "    location / { default_type text/plain; return 200 \"ok\"; }\n  }\n}\n";
}

void NginxPeer::WaitUntilListening() const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        // Each try needs a new socket, as one whose connect failed cannot be reused portably.
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in address = Loopback(port_);
        const bool up = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        if (up) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("nginx did not come up; see " + folder_ + "/error.log");
}

}  // namespace bench
