/*
 * Puts the project's content server and a real nginx in front of the same output folder and holds
 * the first to the behaviour of the second. One test runs a catalog update and a download against
 * nginx alone, another sends identical range requests to both servers and compares the answers,
 * and the last keeps many connections open on each. Expected range answers are not written down:
 * what nginx replies is the expectation. Without an nginx binary the tests are skipped instead of
 * failing.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestAsyncOperation.h"
#include "tests/bundles/ContentFixture.h"
#include "tests/bundles/IdleConnections.h"
#include "tests/bundles/NginxPeer.h"

namespace vantle::test {
namespace {

namespace fs = std::filesystem;

class NginxTest : public ContentFixture {
protected:
    // GoogleTest does not run the test body after a skip or a fatal failure in SetUp, so the tests
    // can rely on a started nginx.
    void SetUp() override {
        if (!fs::exists(NginxPeer::kBinary)) GTEST_SKIP() << "nginx is not installed";
        ASSERT_TRUE(nginx_.Start());
    }

    // Built from output_ and temp_, which belong to a base class and so exist before this member
    // is initialized.
    NginxPeer nginx_{output_, temp_.path() / "nginx"};
};

TEST_F(NginxTest, ServesTheFolderProbeAndTheSameDownloadIncludingResumption) {
    const auto probe = Engine::WebRequest::Get(nginx_.Url("/" + std::string(kRemote)));
    const auto sent = probe->SendWebRequest();
    ASSERT_TRUE(Pump([&] { return probe->isDone(); }));
    EXPECT_EQ(probe->responseCode(), 200);

    auto system = MakeSystem();
    system->SetWebRequestOverride(HookToBase(nginx_.Url("/" + std::string(kRemote))));
    UpdateCatalog(*system);
    EXPECT_EQ(system->catalog().version(), kRemote);

    const auto& big = RemoteBundle("big");
    // Seeds the cache with a partial file holding the first 70000 bytes of the bundle, so the
    // download begins from an interrupted state. The bundle must be longer than that: after a
    // short read the rest of head would stay zero bytes and no longer match the file.
    std::ifstream in(output_ / kRemote / big.fileName(), std::ios::binary);
    std::string head(70000, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    fs::create_directories(system->cache().PartialPath(big).parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the download looks for them.
    std::ofstream(system->cache().PartialPath(big), std::ios::binary) << head;

    const auto download = system->DownloadDependencies(std::vector<std::string>{"Default", "Lua"});
    ASSERT_TRUE(Await(download)) << download->error();
    for (const auto& bundle : remoteCatalog_.bundles()) {
        if (bundle.remote) {
            EXPECT_TRUE(system->cache().Contains(bundle)) << bundle.name;
        }
    }
    const auto asset = system->LoadAsset("Assets/Data/levels.json");
    EXPECT_TRUE(Await(asset)) << asset->error();
}

struct Answer {
    int status = 0;
    std::string body;
    std::string contentRange;
    bool operator==(const Answer&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Answer& a) {
    return os << a.status << " [" << a.contentRange << "] " << a.body.size() << " bytes";
}

// A transport failure or time-out comes back as the default Answer with status 0. Two failures
// therefore compare equal, which is why the range test also checks the status for 0.
Answer Ask(int port, const std::string& path, const httplib::Headers& headers) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(1);
    client.set_read_timeout(1);
    const auto res = client.Get(path, headers);
    if (!res) return {};
    // Error pages differ in their text, not in what they mean.
    return {res->status, res->status < 300 ? res->body : "", res->get_header_value("Content-Range")};
}

// The forms both servers read alike. nginx departs from RFC 7233 on others, where we follow the
// RFC (see ContentServerTest): it answers 416 to empty list elements ("bytes=, 0-99") and to an
// invalid set ("bytes=99-0", "bytes=x-1") that the RFC has ignored, and multipart to several
// ranges, which we may and do answer whole.
TEST_F(NginxTest, AnswersRangesAndIfRangeAsNginxDoesOnTheSameFile) {
    const std::string path = BundlePath("big");
    const auto size = RemoteBundle("big").size;
    const auto head = httplib::Client("127.0.0.1", nginx_.port()).Get(path);
    ASSERT_TRUE(head);
    const std::string etag = head->get_header_value("ETag");
    ASSERT_FALSE(etag.empty());
    // The ranges are built around the real size. For a file of 1000 bytes they would include
    // "bytes=100-2000", which ends past the last byte, "bytes=-2000", a suffix longer than the
    // file, and "bytes=1000-", which starts just behind the last byte. The If-Range cases cover a
    // matching tag, a foreign tag and an old date.
    const std::vector<httplib::Headers> cases{
        {},
        {{"Range", "bytes=0-99"}},
        {{"Range", "bytes=100-"}},
        {{"Range", "bytes=100-" + std::to_string(size * 2)}},
        {{"Range", "bytes=-300"}},
        {{"Range", "bytes=-" + std::to_string(size * 2)}},
        {{"Range", "bytes=" + std::to_string(size) + "-"}},
        {{"Range", "Bytes=0-99"}},
        {{"Range", "BYTES=10-19"}},
        {{"Range", "pages=0-99"}},
        {{"Range", "bytes=0-99"}, {"If-Range", etag}},
        {{"Range", "bytes=0-99"}, {"If-Range", "\"not-the-file\""}},
        {{"Range", "bytes=0-99"}, {"If-Range", "Thu, 01 Jan 1970 00:00:00 GMT"}},
    };
    for (const auto& headers : cases) {
        const std::string label = headers.empty() ? "none" : headers.begin()->second;
        const Answer ours = Ask(server_->port(), path, headers);
        EXPECT_NE(ours.status, 0) << label;
        EXPECT_EQ(ours, Ask(nginx_.port(), path, headers)) << label;
    }
}

// nginx is the yardstick: with many silent and many half-sent connections open, both still
// answer a new request well within a second.
TEST_F(NginxTest, BothKeepAnsweringWhileManyConnectionsHoldStill) {
    for (const int port : {server_->port(), nginx_.port()}) {
        const IdleConnections silent(port, 200);
        // The request lacks the blank line that ends its headers, so a server has to wait for
        // more. Only half of kWorkers connections do this, which leaves workers over for the real
        // request.
        const IdleConnections stuck(port, DevServer::ContentServer::kWorkers / 2,
                                    "GET / HTTP/1.1\r\nHost: x");
        // Connections that failed to open would make the load lighter than intended, so the count
        // is settled before the server is asked.
        ASSERT_EQ(silent.open() + stuck.open(), 200 + DevServer::ContentServer::kWorkers / 2) << port;
        EXPECT_EQ(Ask(port, BundlePath("big"), {}).status, 200) << (port == nginx_.port() ? "nginx" : "ours");
    }
}

}  // namespace
}  // namespace vantle::test
