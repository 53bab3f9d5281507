#pragma once

#include <string>

#include "tests/peers/HttpPeer.h"

namespace peers {

// A throw-away certificate authority made at test time, and a server certificate it signed for
// 127.0.0.1 and localhost. The PEM files live in a fresh temporary folder, removed on destruction.
class TestCertificateAuthority {
  public:
    TestCertificateAuthority();
    ~TestCertificateAuthority();
    TestCertificateAuthority(const TestCertificateAuthority&) = delete;
    TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

    const std::string& caPath() const { return caPath_; }
    HttpPeer::TlsFiles ServerFiles() const { return {certificatePath_, keyPath_}; }

  private:
    std::string folder_;
    std::string caPath_;
    std::string certificatePath_;
    std::string keyPath_;
};

}  // namespace peers
