/*
 * Runs a real nginx as a child process for tests that need a production server to compare with or
 * download from. Start picks a port, writes a configuration around it, spawns the binary and polls
 * until a connection succeeds; the destructor stops the process and waits for it.
 */
#include "tests/bundles/NginxPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

// POSIX leaves it to the program to declare this variable; posix_spawn needs it to hand on the
// environment.
extern char** environ;

namespace vantle::test {

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port the system just handed out; nginx needs a number in its configuration.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof(address);
    // Binding to port 0 lets the kernel choose, and getsockname reads the choice back. The socket
    // is closed again so that nginx can bind the port itself.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(port);
    const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return ok;
}

}  // namespace

NginxPeer::NginxPeer(std::filesystem::path root, std::filesystem::path workDir)
    : root_(std::move(root)), workDir_(std::move(workDir)) {}

NginxPeer::~NginxPeer() {
    // pid_ is -1 until Start spawns a process, and kill with -1 would signal every process the
    // user may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Reaps the child, so no zombie remains and nginx has ended before the destructor returns.
    waitpid(pid_, &status, 0);
}

void NginxPeer::WriteConfig() const {
    const std::string work = workDir_.string();
    // With the daemon and master process off, nginx stays in the spawned process, so pid_ is the
    // server itself. The temporary folders are set below workDir_ so that nginx does not need its
    // system-wide ones. The stream closes at the end of the statement, before nginx reads the
    // file.
    std::ofstream(workDir_ / "nginx.conf")
        << "daemon off;\nmaster_process off;\nworker_processes 1;\npid " << work << "/nginx.pid;\n"
        << "error_log " << work << "/error.log;\nevents { worker_connections 1024; }\nhttp {\n"
        << "  access_log off;\n  client_body_temp_path " << work << "/body;\n  proxy_temp_path " << work
        << "/proxy;\n  fastcgi_temp_path " << work << "/fastcgi;\n  uwsgi_temp_path " << work << "/uwsgi;\n"
        << "  scgi_temp_path " << work << "/scgi;\n"
        << "  types { application/json json; text/plain hash; text/html html; }\n"
        << "  default_type application/octet-stream;\n"
        << "  server {\n    listen 127.0.0.1:" << port_ << ";\n    root " << root_.string() << ";\n"
        << "    location / { try_files $uri $uri/index.html =404; }\n  }\n}\n";
}

bool NginxPeer::Start() {
    std::filesystem::create_directories(workDir_);
    port_ = FreePort();
    WriteConfig();
    std::vector<std::string> args{kBinary,
                                  "-p",
                                  workDir_.string(),
                                  "-c",
                                  (workDir_ / "nginx.conf").string(),
                                  "-e",
                                  (workDir_ / "error.log").string()};
    // These pointers refer to the strings in args, which must stay unchanged until the spawn. The
    // array has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, kBinary, nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Waits through up to 1000 pauses of 5 ms, about five seconds. On false the process may still
    // be running, and the destructor ends it.
    for (int i = 0; i < 1000; ++i) {
        if (Accepts(port_)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::string NginxPeer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace vantle::test
