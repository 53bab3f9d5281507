/*
 * Hosts an HTTP or HTTPS server inside the test process. The constructor picks the server type
 * together with the matching URL scheme, Start() binds a port and hands the accept loop to
 * thread_, and Url() is useful only after that, since it needs the bound port. On destruction the
 * loop is stopped first, so that the join can return.
 */
#include "LoopbackServer.h"

#include <chrono>

namespace Engine::Testing {

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()), scheme_("http") {}

LoopbackServer::LoopbackServer(const std::string& certFile, const std::string& keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), scheme_("https") {}

LoopbackServer::~LoopbackServer() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

bool LoopbackServer::Start() {
    if (!server_->is_valid()) return false;
    // One request per connection: a client's idle keep-alive connection would hold stop() for
    // the whole keep-alive time-out.
    server_->set_keep_alive_max_count(1);
    // Binding happens before the thread starts, so port_ is set without any locking and stays
    // fixed afterwards.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string LoopbackServer::Url(const std::string& path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace Engine::Testing
