/*
 * Checks the fault control of the development server's analytics sink over real HTTP: how /dotJSON
 * answers after a control request, which bodies are kept and which settings are refused.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include "apps/devserver/ContentServer.h"
#include "tests/support/TempDir.h"

namespace {

// The sink can be made to fail, for a number of POSTs, by a control request, and recovers.
TEST(AnalyticsKnobTest, AControlRequestMakesTheSinkFailAndRecover) {
    vantle::test::TempDir root;
    DevServer::ContentServer server(root.path());
    ASSERT_TRUE(server.Start());
    httplib::Client client("127.0.0.1", server.port());
    ASSERT_EQ(client.Post("/_analytics/knob?status=503&times=2", "", "text/plain")->status, 200);
    EXPECT_EQ(client.Post("/dotJSON", "{\"a\":1}", "application/octet-stream")->status, 503);
    EXPECT_EQ(client.Post("/dotJSON", "{\"a\":2}", "application/octet-stream")->status, 503);
    EXPECT_EQ(client.Post("/dotJSON", "{\"a\":3}", "application/octet-stream")->status, 200);
    // The two bodies answered with 503 are not kept, so a test that reads this list sees only what
    // a client may count as delivered.
    EXPECT_EQ(server.analyticsBodies(), std::vector<std::string>{"{\"a\":3}"});

    for (const char* bad : {"status=42", "status=x", "delay=-1", "delay=61", "times=-2"}) {
        EXPECT_EQ(client.Post(std::string("/_analytics/knob?") + bad, "", "text/plain")->status, 400) << bad;
    }
    ASSERT_EQ(client.Post("/_analytics/knob?status=500", "", "text/plain")->status, 200);
    EXPECT_EQ(client.Post("/dotJSON", "{}", "application/octet-stream")->status, 500);
    // After a control request without parameters the sink must answer 200, whatever was left of
    // the 500 setting.
    ASSERT_EQ(client.Post("/_analytics/knob", "", "text/plain")->status, 200);
    EXPECT_EQ(client.Post("/dotJSON", "{}", "application/octet-stream")->status, 200);
    server.Stop();
}

}  // namespace
