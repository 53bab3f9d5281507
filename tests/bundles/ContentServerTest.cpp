/*
 * Starts the development content server on a temporary folder and talks to it over real HTTP. The
 * root has one version folder with small files, and secret.txt lies beside the root so that tests
 * can tell when a path gets out. Besides files and byte ranges, the tests cover links, idle
 * connections, stored analytics posts and injected faults. Most requests go through the fixture's
 * client, which is created after the server starts because it needs the port.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "apps/devserver/ContentServer.h"
#include "tests/bundles/IdleConnections.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class ContentServerTest : public ::testing::Test {
protected:
    ContentServerTest() {
        // The folder "empty" gets no index.html, so the server has to produce a page of its own
        // for it.
        fs::create_directories(temp_.path() / "root/1.0.1/empty");
        std::ofstream(temp_.path() / "root/1.0.1/index.html") << "<html>";
        std::ofstream(temp_.path() / "root/1.0.1/file.bin") << "0123456789";
        std::ofstream(temp_.path() / "root/1.0.1/catalog.json") << R"({"catalog": "of some length"})";
        std::ofstream(temp_.path() / "secret.txt") << "outside";
        server_ = std::make_unique<DevServer::ContentServer>(temp_.path() / "root");
        EXPECT_TRUE(server_->Start());
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    }

    // Members are destroyed in reverse order: the client first, then the server, and last the
    // folder it serves.
    vantle::test::TempDir temp_;
    std::unique_ptr<DevServer::ContentServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

// One request and its expected reply. An empty range means that no Range header is sent, and an
// empty contentRange that the reply has none.
struct Answer {
    const char* path;
    const char* range;
    int status;
    const char* body;
    const char* contentRange;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a case. Without it a
// case would appear as raw bytes.
void PrintTo(const Answer& a, std::ostream* os) {
    *os << a.path << " " << a.range;
}

class ContentServerAnswerTest : public ContentServerTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(ContentServerAnswerTest, Answers) {
    const Answer& a = GetParam();
    httplib::Headers headers;
    if (*a.range) headers.emplace("Range", a.range);
    const auto res = client_->Get(a.path, headers);
    // The result is empty when the connection itself fails, and reading the status would then be
    // invalid.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, a.status);
    EXPECT_EQ(res->body, a.body);
    EXPECT_EQ(res->get_header_value("Content-Range"), a.contentRange);
}

// The file has ten bytes, at offsets 0 to 9. So 5-20 is cut to 5-9, -2 means the last two, and 10-
// starts past the end and gives 416. A range that is malformed, reversed, in another unit or one
// of several is ignored and the whole file sent. Empty list items are skipped, so "bytes=, 3-4 ,"
// counts as a single range. A bad path wins over a bad range, hence 404 and 400 at the end.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentServerAnswerTest,
    ::testing::Values(Answer{"/1.0.1", "", 200, "<html>", ""}, Answer{"/1.0.1/", "", 200, "<html>", ""},
                      Answer{"/1.0.1/empty", "", 200, "<!DOCTYPE html>\n", ""},
                      Answer{"/1.0.2", "", 404, "", ""}, Answer{"/1.0.1/../../secret.txt", "", 404, "", ""},
                      Answer{"/1.0.1/file.bin", "", 200, "0123456789", ""},
                      Answer{"/1.0.1/file.bin", "bytes=5-20", 206, "56789", "bytes 5-9/10"},
                      Answer{"/1.0.1/file.bin", "bytes=-2", 206, "89", "bytes 8-9/10"},
                      Answer{"/1.0.1/file.bin", "bytes=10-", 416, "", "bytes */10"},
                      Answer{"/1.0.1/file.bin", "bytes=0-1, 3-4", 200, "0123456789", ""},
                      Answer{"/1.0.1/file.bin", "Bytes=1-2", 206, "12", "bytes 1-2/10"},
                      Answer{"/1.0.1/file.bin", "bytes=, 3-4 ,", 206, "34", "bytes 3-4/10"},
                      Answer{"/1.0.1/file.bin", "bytes=4-2", 200, "0123456789", ""},
                      Answer{"/1.0.1/file.bin", "pages=1-2", 200, "0123456789", ""},
                      Answer{"/1.0.1/file.bin", "bytes=x-1", 200, "0123456789", ""},
                      Answer{"/1.0.1/file.bin", "bytes=0-1 ,", 206, "01", "bytes 0-1/10"},
                      Answer{"/1.0.1/missing.bin", "pages=1-2", 404, "", ""},
                      Answer{"/1.0.1/%00", "pages=1-2", 400, "", ""}));

TEST_F(ContentServerTest, RefusesARootThatIsNotAFolder) {
    EXPECT_THROW(DevServer::ContentServer(temp_.path() / "missing"), std::invalid_argument);
    EXPECT_THROW(DevServer::ContentServer(temp_.path() / "secret.txt"), std::invalid_argument);
}

TEST_F(ContentServerTest, ASecondServerCannotShareATakenPort) {
    DevServer::ContentServer second(temp_.path() / "root");
    // Some systems let two sockets share a port if both ask for it, and requests could then reach
    // either server. The second bind has to fail and the first server keep answering.
    EXPECT_EQ(second.Bind("127.0.0.1", server_->port()), -1);
    EXPECT_EQ(client_->Get("/1.0.1/file.bin")->body, "0123456789");
}

TEST_F(ContentServerTest, FollowsLinksOnlyWhileTheyStayInsideTheRoot) {
    const fs::path folder = temp_.path() / "root/1.0.1";
    fs::create_symlink(temp_.path() / "secret.txt", folder / "out.txt");
    // Links to the root's parent, so secret.txt can be reached through a path that looks as if it
    // stays inside the root.
    fs::create_directory_symlink(temp_.path(), folder / "outside");
    fs::create_symlink(folder / "file.bin", folder / "alias.bin");
    EXPECT_EQ(client_->Get("/1.0.1/out.txt")->status, 404);
    EXPECT_EQ(client_->Get("/1.0.1/outside/secret.txt")->status, 404);
    EXPECT_EQ(client_->Get("/1.0.1/outside")->status, 404);
    EXPECT_EQ(client_->Get("/1.0.1/alias.bin")->body, "0123456789");
}

TEST_F(ContentServerTest, RefusesPathsWithControlBytes) {
    // The bytes are percent-encoded and appear after decoding. A C file call would cut
    // "file.bin%00.txt" at the zero and open file.bin. The answer is 400 rather than 404, so the
    // path is refused for its form.
    for (const char* path : {"/1.0.1/file.bin%00.txt", "/1.0.1/%0afile.bin", "/1.0.1/file.bin%7f", "/%01"}) {
        const auto res = client_->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 400) << path;
    }
}

TEST_F(ContentServerTest, KeepsAnsweringWhileManyConnectionsAreIdleOrStuckMidRequest) {
    const vantle::test::IdleConnections silent(server_->port(), 200);
    // These send the start of a request without the blank line that ends the headers, so the
    // server keeps waiting for the rest. They number half the workers, which leaves the other half
    // for real requests.
    const vantle::test::IdleConnections stuck(server_->port(), DevServer::ContentServer::kWorkers / 2,
                                              "GET /1.0.1/file.bin HTTP/1.1\r\nHost: x");
    // Makes sure the load is really there, since with fewer open connections the requests below
    // would prove little.
    ASSERT_EQ(silent.open() + stuck.open(), 200 + DevServer::ContentServer::kWorkers / 2);
    // Far shorter than a keep-alive or read time-out: only a free worker answers in time.
    client_->set_connection_timeout(1);
    client_->set_read_timeout(1);
    for (int i = 0; i < 3; ++i) {
        const auto res = client_->Get("/1.0.1/file.bin");
        ASSERT_TRUE(res) << "request " << i << ": " << httplib::to_string(res.error());
        EXPECT_EQ(res->body, "0123456789");
    }
}

TEST_F(ContentServerTest, ARangeIsNeverAnsweredWithACompressedSlice) {
    const std::string whole = R"({"catalog": "of some length"})";
    const auto res =
        client_->Get("/1.0.1/catalog.json", {{"Range", "bytes=2-8"}, {"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 206);
    EXPECT_EQ(res->get_header_value("Content-Encoding"), "");
    // Both ends of a range are included, so 2-8 is seven bytes, the word catalog. The offsets
    // count in the plain file; a slice of gzip data would be useless to a client that joins
    // ranges.
    EXPECT_EQ(res->body, whole.substr(2, 7));
}

TEST_F(ContentServerTest, AnIfRangeThatDoesNotNameTheFileGivesTheWholeBody) {
    const auto head = client_->Get("/1.0.1/file.bin");
    ASSERT_TRUE(head);
    const std::string etag = head->get_header_value("ETag");
    const std::string date = head->get_header_value("Last-Modified");
    ASSERT_FALSE(etag.empty());
    // A matching tag or date confirms that the file is unchanged, and the range is honoured. The
    // weak form W/ of the same tag does not count, because If-Range requires a strong comparison,
    // so the whole file comes back with 200.
    for (const auto& [condition, status] : std::vector<std::pair<std::string, int>>{
             {etag, 206}, {date, 206}, {"\"other\"", 200}, {"W/" + etag, 200}}) {
        const auto res = client_->Get("/1.0.1/file.bin", {{"Range", "bytes=0-1"}, {"If-Range", condition}});
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, status) << condition;
        EXPECT_EQ(res->body, status == 206 ? "01" : "0123456789") << condition;
    }
}

TEST_F(ContentServerTest, PrintsAnIpv6HostInBrackets) {
    DevServer::ContentServer v6(temp_.path() / "root");
    // Port 0 lets the system pick a free port. A machine without IPv6 loopback skips the test
    // instead of failing it.
    if (!v6.Start("::1", 0)) GTEST_SKIP() << "no ::1 on this machine";
    EXPECT_EQ(v6.Url("/1.0.1/file.bin"), "http://[::1]:" + std::to_string(v6.port()) + "/1.0.1/file.bin");
    // The client is built from the printed URL, which shows that it can be parsed. Without
    // brackets the colons of the address would run into the one before the port.
    httplib::Client client(v6.Url(""));
    const auto res = client.Get("/1.0.1/file.bin");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "0123456789");
}

TEST_F(ContentServerTest, KeepsEveryAnalyticsBody) {
    server_->SetAnalyticsFile(temp_.path() / "analytics.log");
    ASSERT_TRUE(client_->Post("/analytics", "first", "application/json"));
    ASSERT_TRUE(client_->Post("/analytics", "second", "application/json"));
    EXPECT_EQ(server_->analyticsBodies(), (std::vector<std::string>{"first", "second"}));
    // The log is read while the server still runs, so each body must have been written out, with
    // its line break, before the post was answered.
    std::ifstream in(temp_.path() / "analytics.log");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "first\nsecond\n");
}

TEST_F(ContentServerTest, AnAnalyticsLogThatCannotBeOpenedIsRefusedAtOnce) {
    // The missing parent folder is reported when the file is set, not at the first post, when data
    // would already be at stake.
    EXPECT_THROW(server_->SetAnalyticsFile(temp_.path() / "no/such/folder/analytics.log"),
                 std::runtime_error);
}

TEST_F(ContentServerTest, APostThatCannotBeStoredIsNotAnswered200) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fail the writes";
    // Opening /dev/full succeeds but writes to it fail as on a full disk. The error may show up
    // only when buffered data is flushed, so the server has to flush before it answers.
    server_->SetAnalyticsFile("/dev/full");
    const auto res = client_->Post("/analytics", "lost", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 500);
    // A body that could not be written is not kept in memory either, so the list agrees with what
    // clients were told.
    EXPECT_TRUE(server_->analyticsBodies().empty());
}

TEST_F(ContentServerTest, AFaultAppliesForItsCountThenTheFileIsServed) {
    // With times = 1 the first request uses up the fault, and the second gets the file again.
    server_->SetFault("/1.0.1/file.bin", {.status = 503, .times = 1});
    EXPECT_EQ(client_->Get("/1.0.1/file.bin")->status, 503);
    EXPECT_EQ(client_->Get("/1.0.1/file.bin")->status, 200);
}

}  // namespace
