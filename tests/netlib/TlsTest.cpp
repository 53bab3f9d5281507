// Server certificates are verified: a peer signed by an unknown CA is refused until that CA is trusted.
#include <gtest/gtest.h>

#include "tests/netlib/HttpProbe.h"
#include "tests/netlib/NetlibFixture.h"
#include "tests/peers/HttpPeer.h"
#include "tests/peers/TestCertificateAuthority.h"

namespace netlib_test {
namespace {

class TlsTest : public NetlibTest {
protected:
    // netlib_set_ca_file takes no handle, so a CA file set by one test is not tied to that test's
    // probe. Clearing it after each test lets the next one start with the test CA untrusted.
    void TearDown() override {
        netlib_set_ca_file(nullptr);
        NetlibTest::TearDown();
    }

    peers::TestCertificateAuthority authority_;
    // Must stay declared after authority_, since members are built in declaration order and this
    // initializer already calls authority_.ServerFiles().
    peers::HttpPeer peer_{authority_.ServerFiles()};
};

TEST_F(TlsTest, RefusesAServerItCannotVerify) {
    HttpProbe probe;
    probe.Perform(peer_.Url("/x?size=10"));
    ASSERT_TRUE(Pump([&] { return probe.finished(); }));
    EXPECT_EQ(probe.result, NETLIB_RESULT_ERROR);
    EXPECT_EQ(probe.Count("start"), 0U);
    // A count of zero shows the refusal came before any HTTP request got through to the peer.
    EXPECT_EQ(peer_.RequestCount(), 0U);
}

TEST_F(TlsTest, AcceptsTheServerWhileItsCaIsTrusted) {
    ASSERT_EQ(netlib_set_ca_file(authority_.caPath().c_str()), NETLIB_OK);
    HttpProbe probe;
    probe.Perform(peer_.Url("/x?size=10"));
    ASSERT_TRUE(Pump([&] { return probe.finished(); }));
    EXPECT_EQ(probe.result, NETLIB_RESULT_SUCCEEDED) << probe.errorMessage;
    EXPECT_TRUE(SameBytes(probe.body, peers::PatternBody(10)));

    // The same handle, once the test CA is no longer trusted, is refused again.
    ASSERT_EQ(netlib_set_ca_file(nullptr), NETLIB_OK);
    // The next Pump waits on finished(), so the outcome of the first run has to be wiped before
    // the handle is performed again.
    probe.Clear();
    ASSERT_EQ(netlib_perform_http_request(probe.handle), NETLIB_OK);
    ASSERT_TRUE(Pump([&] { return probe.finished(); }));
    EXPECT_EQ(probe.result, NETLIB_RESULT_ERROR);
}

TEST_F(TlsTest, TrustedCaStillChecksTheHostName) {
    ASSERT_EQ(netlib_set_ca_file(authority_.caPath().c_str()), NETLIB_OK);
    const char* ips[] = {"127.0.0.1"};
    // Points the name at loopback, where the peer listens. With the CA trusted and the address
    // reachable, the host name is what is left to refuse.
    netlib_load_domain_ip_array("other.test", ips, 1);
    HttpProbe probe;
    probe.Perform("https://other.test:" + std::to_string(peer_.port()) + "/x");
    ASSERT_TRUE(Pump([&] { return probe.finished(); }));
    EXPECT_EQ(probe.result, NETLIB_RESULT_ERROR);
}

}  // namespace
}  // namespace netlib_test
