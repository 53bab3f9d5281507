/*
 * Tests the development server's fault injection on three levels: parsing a fault specification,
 * applying faults by path prefix, and setting them over HTTP through the control endpoint. The
 * fixture starts a server on a temporary folder with two small files, and the tests read the
 * effect of a fault from the status codes a real client receives. Faults and their remaining
 * counts live in the server, so the order of requests within a test matters.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/devserver/ContentServer.h"
#include "apps/devserver/FaultSpec.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class FaultControlTest : public ::testing::Test {
protected:
    FaultControlTest() {
        fs::create_directories(temp_.path() / "root/1.0.1");
        std::ofstream(temp_.path() / "root/1.0.1/file.bin") << "0123456789";
        std::ofstream(temp_.path() / "root/1.0.1/other.bin") << "abcdef";
        server_ = std::make_unique<DevServer::ContentServer>(temp_.path() / "root");
        EXPECT_TRUE(server_->Start());
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    }

    // Gives -1 when no complete answer arrived, which lets a test tell a dropped connection from
    // an HTTP error status.
    int Status(const std::string& path) {
        const auto res = client_->Get(path);
        return res ? res->status : -1;
    }

    vantle::test::TempDir temp_;
    std::unique_ptr<DevServer::ContentServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

TEST(FaultSpecTest, ReadsKnobsAndRefusesWhatItCannotRead) {
    const auto spec = DevServer::FaultSpec::Parse("/hotfix/1.0.1/=status:503,delay:0.5,times:2");
    EXPECT_EQ(spec.prefix, "/hotfix/1.0.1/");
    EXPECT_EQ(spec.fault.status, 503);
    EXPECT_DOUBLE_EQ(spec.fault.delaySeconds, 0.5);
    EXPECT_EQ(spec.fault.times, 2);
    // Knobs are separated by commas and their arguments by colons. stall takes two: stall:5:1.5
    // gives stallAfter 5 and stallSeconds 1.5.
    const auto cut = DevServer::FaultSpec::Parse("/a=truncate:100,corrupt,reset,stall:5:1.5");
    EXPECT_EQ(cut.fault.truncateAfter, 100);
    EXPECT_TRUE(cut.fault.corrupt);
    EXPECT_TRUE(cut.fault.reset);
    EXPECT_EQ(cut.fault.stallAfter, 5);
    EXPECT_DOUBLE_EQ(cut.fault.stallSeconds, 1.5);
    // The list covers missing parts, numbers out of range or with trailing characters, an unknown
    // knob, an argument on a knob that takes none, a prefix without a leading slash, and a control
    // character in the path.
    for (const char* bad :
         {"", "status:503", "/a", "/a=", "/a=status", "/a=status:99", "/a=status:5x", "/a=delay:-1",
          "/a=delay:1e9", "/a=times:0", "/a=explode", "/a=reset:1", "a=reset", "/a\x01=reset"})
        EXPECT_THROW(DevServer::FaultSpec::Parse(bad), std::invalid_argument) << bad;
}

TEST_F(FaultControlTest, ServesTheRootBelowBothContentBasesAndAPrefixFaultHitsAllItsPaths) {
    EXPECT_EQ(Status("/hotfix/1.0.1/file.bin"), 200);
    EXPECT_EQ(Status("/vantle_hotfix/local/1.0.1/file.bin"), 200);
    EXPECT_EQ(Status("/hotfixes/1.0.1/file.bin"), 404);
    // Only requests this fault answers use up its count. The 502 for other.bin and the 200 under
    // the other base leave it alone, so the three 503 answers for file.bin exhaust it and the
    // fourth request gets 200.
    server_->SetPrefixFault("/hotfix/1.0.1/", {.status = 503, .times = 3});
    server_->SetPrefixFault("/hotfix/1.0.1/other", {.status = 502});
    EXPECT_EQ(Status("/hotfix/1.0.1/file.bin"), 503);
    EXPECT_EQ(Status("/hotfix/1.0.1/other.bin"), 502);  // the longest prefix wins
    EXPECT_EQ(Status("/vantle_hotfix/local/1.0.1/file.bin"), 200);
    EXPECT_EQ(Status("/hotfix/1.0.1/file.bin"), 503);
    EXPECT_EQ(Status("/hotfix/1.0.1/file.bin"), 503);
    EXPECT_EQ(Status("/hotfix/1.0.1/file.bin"), 200);  // three times only
}

TEST_F(FaultControlTest, TheControlEndpointSetsAndClearsFaultsAndShowsTheRequestsOnlyWhenEnabled) {
    // Until control is enabled the endpoint answers 404, like a path that does not exist.
    EXPECT_EQ(client_->Post("/_devserver/faults", "/hotfix/=status:500", "text/plain")->status, 404);
    server_->EnableControl();
    // The first line is valid and the second is not. The whole list has to be parsed before any of
    // it is applied, or the 500 would already be active for the next request.
    EXPECT_EQ(client_->Post("/_devserver/faults", "/hotfix/=status:500\n/x=bogus", "text/plain")->status,
              400);
    EXPECT_EQ(Status("/hotfix/1.0.1/file.bin"), 200);  // a refused list sets nothing
    const auto set =
        client_->Post("/_devserver/faults", "/hotfix/=status:500\n/vantle_hotfix/=reset\n", "text/plain");
    EXPECT_EQ(set->status, 200);
    EXPECT_EQ(Status("/hotfix/1.0.1/file.bin"), 500);
    EXPECT_EQ(Status("/vantle_hotfix/local/1.0.1/file.bin"), -1);  // the connection closed mid-answer
    EXPECT_EQ(client_->Delete("/_devserver/faults")->status, 200);
    EXPECT_EQ(Status("/hotfix/1.0.1/file.bin"), 200);
    const auto log = client_->Get("/_devserver/requests");
    ASSERT_TRUE(log);
    EXPECT_NE(log->body.find("GET /hotfix/1.0.1/file.bin\n"), std::string::npos) << log->body;
    // Requests to the control endpoint are kept out of the log, so it shows content traffic only.
    EXPECT_EQ(log->body.find("_devserver"), std::string::npos);
}

TEST_F(FaultControlTest, TheRequestLogFileHasOneLineARequest) {
    const fs::path file = temp_.path() / "requests.log";
    server_->SetRequestLog(file);
    httplib::Headers range{{"Range", "bytes=2-"}};
    client_->Get("/hotfix/1.0.1/file.bin", range);
    client_->Get("/missing");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // The range is added only when the request had one, and a request answered with 404 is logged
    // too. The file is read while the server is still running, so lines must not wait in a buffer
    // until shutdown.
    EXPECT_EQ(text.str(), "GET /hotfix/1.0.1/file.bin bytes=2-\nGET /missing\n");
    EXPECT_THROW(server_->SetRequestLog(temp_.path() / "no-such-folder/requests.log"), std::runtime_error);
}

}  // namespace
