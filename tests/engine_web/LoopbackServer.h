#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace Engine::Testing {

// A cpp-httplib server on 127.0.0.1 with an ephemeral port, listening on its own thread from
// Start() until destruction. Register routes on server() before Start().
class LoopbackServer {
  public:
    LoopbackServer();                                                         // plain HTTP
    LoopbackServer(const std::string& certFile, const std::string& keyFile);  // HTTPS
    ~LoopbackServer();

    httplib::Server& server() { return *server_; }
    // Binds and waits (bounded) until the server accepts connections; false if it could not.
    bool Start();
    int port() const { return port_; }
    std::string Url(const std::string& path) const;

  private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    std::thread thread_;
    int port_ = -1;
};

}  // namespace Engine::Testing
