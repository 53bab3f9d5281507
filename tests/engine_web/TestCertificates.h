#pragma once

#include <filesystem>
#include <string>

namespace Engine::Testing {

// A throw-away certificate authority and a server certificate it signed, as PEM files in a fresh
// temporary folder (removed on destruction). The server certificate names only `serverName`
// ("IP:127.0.0.1" or "DNS:localhost" form, as in a subjectAltName).
class TestCertificates {
  public:
    explicit TestCertificates(const std::string& serverName = "IP:127.0.0.1");
    ~TestCertificates();

    std::string caFile() const { return (folder_ / "ca.pem").string(); }
    std::string certFile() const { return (folder_ / "server.pem").string(); }
    std::string keyFile() const { return (folder_ / "server.key").string(); }

  private:
    std::filesystem::path folder_;
};

// A fresh folder under VANTLE_TEST_TMP (or the system's temporary folder).
std::filesystem::path MakeTempFolder(const std::string& prefix);

}  // namespace Engine::Testing
