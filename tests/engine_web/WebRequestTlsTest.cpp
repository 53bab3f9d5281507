/*
 * Checks that an HTTPS request succeeds only when the server's certificate can be verified. The
 * fixture starts a loopback server on a throwaway certificate, and Fetch sends one request to it,
 * with the CA file given for that request. The tests vary where the CA comes from: none, the
 * request, or the process-wide setting. The last test builds its own server, because its
 * certificate must carry a different name.
 */
#include <gtest/gtest.h>

#include <string>

#include "LoopbackServer.h"
#include "TestCertificates.h"
#include "WebTestSupport.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/web/WebRequest.h"

namespace Engine {
namespace {

using Testing::SendAndWait;

// An HTTPS server on 127.0.0.1 whose certificate was signed by a CA made for this test only.
class WebRequestTlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SendAndWait drains the main-thread queue on the calling thread, so the binding comes
        // before the first request.
        MainThreadQueue::BindMainThread();
        server_.server().Get("/secure", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("secure", "text/plain");
        });
        ASSERT_TRUE(server_.Start());
    }
    // The CA file is static state that outlives the fixture. Left set, it would make the refusal
    // test depend on test order.
    void TearDown() override { WebRequest::SetCaFile(""); }

    std::shared_ptr<WebRequest> Fetch(const std::string& requestCa) {
        const auto request = WebRequest::Get(server_.Url("/secure"));
        request->SetRequestCaFile(requestCa);
        SendAndWait(request);
        return request;
    }

    // The order matters: server_ is built from the files of certificates_, and is destroyed before
    // them.
    Testing::TestCertificates certificates_;
    Testing::LoopbackServer server_{certificates_.certFile(), certificates_.keyFile()};
};

TEST_F(WebRequestTlsTest, ServerIsRefusedWithoutTheTestCa) {
    const auto request = Fetch("");
    // SendAndWait also returns when its 10 seconds run out, so the result is read only once the
    // request is known to be done.
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    // rfind with position 0 matches only at the start, so this is a prefix test and the rest of
    // the message is free.
    EXPECT_EQ(request->error().rfind("Unable to complete SSL connection", 0), 0u) << request->error();
}

TEST_F(WebRequestTlsTest, ServerIsAcceptedWithTheCaOfTheRequest) {
    const auto request = Fetch(certificates_.caFile());
    ASSERT_EQ(request->result(), WebRequestResult::Success) << request->error();
    EXPECT_EQ(Testing::TextOf(*request), "secure");
}

TEST_F(WebRequestTlsTest, ServerIsAcceptedWithTheProcessWideCa) {
    WebRequest::SetCaFile(certificates_.caFile());
    const auto request = Fetch("");
    EXPECT_EQ(request->result(), WebRequestResult::Success) << request->error();
}

TEST(WebRequestTlsHostName, CertificateForAnotherNameIsRefusedEvenWithItsCa) {
    MainThreadQueue::BindMainThread();
    // The request gets the right CA below, so the name, which does not match the loopback URL, is
    // the one thing left to refuse.
    Testing::TestCertificates certificates("DNS:elsewhere.test");
    Testing::LoopbackServer server(certificates.certFile(), certificates.keyFile());
    server.server().Get("/secure", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("secure", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    const auto request = WebRequest::Get(server.Url("/secure"));
    request->SetRequestCaFile(certificates.caFile());
    SendAndWait(request);
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->error().rfind("Unable to complete SSL connection", 0), 0u) << request->error();
}

}  // namespace
}  // namespace Engine
