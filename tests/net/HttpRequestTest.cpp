/*
 * Runs the pooled HTTP requests, the signed API requests and the file downloader against local
 * peers, and checks both what the caller sees and what the peer received. A test creates a request
 * from the network manager, sends it and pumps until the callback has run on the test's own
 * thread. When its last hold is dropped the request goes back to its pool, so response data is
 * read inside the callback. Expected signatures are computed here with OpenSSL, separately from
 * the code under test. Downloader tests also compare the file on disk with the peer's known
 * pattern.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <fstream>
#include <sstream>
#include <thread>

#include "scripting/lua/LuaException.h"
#include "tests/net/NetFixture.h"
#include "tests/peers/ClosedPort.h"
#include "tests/peers/HttpPeer.h"

using NetLib::ApiServerHttpRequest;
using NetLib::FileDownloader;
using NetLib::GeneralHttpRequest;
using NetLib::HttpRequest;
using NetLib::RangeState;
using NetLib::ResultCode;

namespace {

// The signature computed here with OpenSSL directly, from the texts as the server would see them.
std::string Sha256Hex(std::string_view data) {
    unsigned char out[32];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), out, &length, EVP_sha256(), nullptr);
    std::ostringstream hex;
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte comes first, so 0xA3 is written as "a3".
        hex << "0123456789abcdef"[out[i] >> 4] << "0123456789abcdef"[out[i] & 15];
    }
    return hex.str();
}

std::string Hmac(std::string_view key, std::string_view data) {
    unsigned char out[32];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, &length);
    // The result is raw bytes, since it serves as the key of the next round. The length is passed
    // because a digest may contain zero bytes.
    return std::string(reinterpret_cast<char*>(out), length);
}

// The parts of a request that enter its signature. The order of signedHeaders matters, as it fixes
// both the header lines and the list of names.
struct Expected {
    std::string path;
    std::string query;
    std::vector<std::pair<std::string, std::string>> signedHeaders;  // lower-case names, in order
    std::string body;
    std::time_t time = 0;
    std::uint64_t userId = 0;
};

std::string ExpectedSignature(const Expected& e) {
    char stamp[32];
    std::tm tm{};
    // The stamp is in UTC, so the result does not depend on the machine's time zone: 1700000000
    // gives 20231114T221320Z.
    gmtime_r(&e.time, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    // An empty query still takes its own line, so "/v1/login" without a query is followed by a
    // blank line.
    std::string canonical = "POST\n" + e.path + "\n" + e.query + "\n";
    std::string names;
    for (const auto& [name, value] : e.signedHeaders) {
        canonical += name + ":" + value + "\n";
        names += (names.empty() ? "" : ",") + name;
    }
    // The body enters as its hash and ends the text with no line break after it.
    canonical += Sha256Hex(e.body);
    const std::string toSign =
        std::string("HMAC-SHA256\n") + stamp + "\n" + names + "\nSIGNED-PAYLOAD\n\n" + Sha256Hex(canonical);
    // The key is derived in steps, each result keying the next: secret with user id, then the body
    // length in bytes as decimal text, then a fixed label. For the body "{}" the second step
    // hashes "2". Changing the order changes every signature.
    std::string key = Hmac(vantle::test::NetFixture::kSecret, std::to_string(e.userId));
    key = Hmac(key, std::to_string(e.body.size()));
    key = Hmac(key, "HTTP Signature");
    std::ostringstream hex;
    for (unsigned char c : Hmac(key, toSign)) hex << "0123456789abcdef"[c >> 4] << "0123456789abcdef"[c & 15];
    // The stamp and the names are repeated in clear, because a receiver needs them to rebuild the
    // signed text.
    return std::string("HMAC-SHA256;") + stamp + ";" + names + ";SIGNED-PAYLOAD;" + hex.str();
}

std::string ReadAll(const std::string& path) {
    // Binary mode keeps the bytes exact for the comparison. A file that cannot be opened reads as
    // an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class HttpRequestTest : public vantle::test::NetFixture {
protected:
    // The library closes its kept-alive connections before the peer stops, so the peer need not wait.
    ~HttpRequestTest() override { StopEngine(); }

    // Sends and pumps until the callback ran; the callback records the outcome.
    template <typename Request>
    void SendAndWait(Request* request, const std::function<void()>& extra = {}) {
        bool done = false;
        // The outcome is copied to the fixture here because the request may be pooled, and later
        // reused, once the callback returns. Anything else needed from the response must be taken
        // in extra, which runs while it is still there.
        request->SetCallback([this, request, &done, extra] {
            rcode_ = request->Rcode;
            status_ = request->Status;
            callbackThread_ = std::this_thread::get_id();
            done = true;
            if (extra) extra();
        });
        request->Send();
        // A failed ASSERT leaves this helper, not the calling test, which goes on with its own
        // checks.
        ASSERT_TRUE(Pump([&] { return done; }));
    }

    // These hold the outcome of the latest SendAndWait; a second call overwrites them.
    ResultCode rcode_ = ResultCode::Unknown;
    int status_ = 0;
    std::thread::id callbackThread_;
    // Members are destroyed after the destructor body, so the peer is still running while
    // StopEngine closes the connections.
    peers::HttpPeer peer_;
};

TEST_F(HttpRequestTest, EchoesBodyCapturesHeadersAndComesBackToItsPool) {
    NetLibManager& net = StartNetwork();
    GeneralHttpRequest* request = net.CreateGeneralHttpRequest(peer_.Url("/echo"), "POST", 5000, 0);
    request->SetRequestString("hello body");
    request->SetHeader("X-Test", std::string("yes"));
    std::string seen;
    SendAndWait(request, [&] {
        seen = request->GetResponseString();
        const NetLib::HeaderMap::Value* method = request->ResponseHeaders.Find("x-peer-method");
        // Find gives a pointer to an optional value: the first test is for a missing header, the
        // second for one without a value.
        ASSERT_TRUE(method != nullptr && *method);
        EXPECT_EQ(**method, "POST");
    });
    EXPECT_EQ(rcode_, ResultCode::Succeeded);
    EXPECT_EQ(status_, 200);
    EXPECT_EQ(seen, "hello body");
    // The callback runs on the thread that pumps, so it can touch test state without locks.
    EXPECT_EQ(callbackThread_, std::this_thread::get_id());
    EXPECT_EQ(peer_.Requests().back().Header("X-Test"), "yes");
    EXPECT_EQ(net.GeneralHttpRequestPool.Tail, request);
    // With one request in the pool, the next creation hands out the same object instead of a new
    // one.
    EXPECT_EQ(net.CreateGeneralHttpRequest(peer_.Url("/"), "GET", 5000, 0), request);
}

TEST_F(HttpRequestTest, StatusDecidesNot2xxOnlyForTransportSuccess) {
    NetLibManager& net = StartNetwork();
    peers::ClosedTcpPort closed;
    struct Case {
        std::string url;
        ResultCode expected;
    };
    // A 404 is a completed exchange and gets Not2xx, while a closed port gives Error. The 2000 ms
    // delay is far beyond the 300 ms limit set below, so that case times out.
    for (const Case& c :
         {Case{peer_.Url("/?status=204"), ResultCode::Succeeded},
          Case{peer_.Url("/?status=404"), ResultCode::Not2xx},
          Case{peer_.Url("/?delay_ms=2000"), ResultCode::Timeout},
          Case{"http://127.0.0.1:" + std::to_string(closed.port()) + "/", ResultCode::Error}}) {
        GeneralHttpRequest* request = net.CreateGeneralHttpRequest(c.url, "GET", 300, 0);
        SendAndWait(request);
        EXPECT_EQ(rcode_, c.expected) << c.url;
    }
}

TEST_F(HttpRequestTest, RetainedRequestIsSentTwiceWithTheSameBody) {
    NetLibManager& net = StartNetwork();
    GeneralHttpRequest* request = net.CreateGeneralHttpRequest(peer_.Url("/echo"), "POST", 5000, 0);
    request->SetRequestString("twice");
    std::vector<std::string> answers;
    bool done = false;
    request->SetCallback([&] {
        answers.push_back(request->GetResponseString());
        if (answers.size() == 1) {
            // The extra hold keeps the request with its callback for a second run. The second time
            // nothing is retained, so the request ends up in the pool.
            request->Retain();
            request->Send();
        } else {
            done = true;
        }
    });
    request->Send();
    ASSERT_TRUE(Pump([&] { return done; }));
    // The body is set once, so the second echo shows that sending does not use it up.
    EXPECT_EQ(answers, (std::vector<std::string>{"twice", "twice"}));
    EXPECT_EQ(peer_.RequestCount(), 2u);
    EXPECT_EQ(net.GeneralHttpRequestPool.Tail, request);
}

TEST_F(HttpRequestTest, ThrowingCallbackIsLoggedAndTheRequestStillRecycled) {
    NetLibManager& net = StartNetwork();
    GeneralHttpRequest* request = net.CreateGeneralHttpRequest(peer_.Url("/"), "GET", 5000, 0);
    bool ran = false;
    request->SetCallback([&] {
        ran = true;
        throw Scripting::LuaException("callback failed", "");
    });
    request->Send();
    // The wait ends on ran, which is set before the throw; the checks below then cover what
    // happens after the exception.
    ASSERT_TRUE(Pump([&] { return ran; }));
    EXPECT_TRUE(Logged("LuaException: callback failed"));
    EXPECT_EQ(net.GeneralHttpRequestPool.Tail, request);
    EXPECT_EQ(request->RefCount, 0);
}

TEST_F(HttpRequestTest, AbortBeforeSendAndDiscardRunTheCallbackAtOnce) {
    NetLibManager& net = StartNetwork();
    for (bool abort : {true, false}) {
        GeneralHttpRequest* request = net.CreateGeneralHttpRequest(peer_.Url("/"), "GET", 5000, 0);
        ResultCode seen = ResultCode::Unknown;
        // Nothing is sent or pumped in this test, so a changed value proves that the callback ran
        // inside Abort or Discard itself.
        request->SetCallback([&] { seen = request->Rcode; });
        abort ? request->Abort("stop") : request->Discard("unused");
        EXPECT_EQ(seen, abort ? ResultCode::Abort : ResultCode::Unavailable);
        EXPECT_EQ(request->ErrorMsg, abort ? "stop" : "unused");
        EXPECT_TRUE(request->isPooled());
    }
}

TEST_F(HttpRequestTest, ReleasingTwiceIsRefusedAndKeepsThePoolIntact) {
    NetLibManager& net = StartNetwork();
    GeneralHttpRequest* request = net.CreateGeneralHttpRequest(peer_.Url("/"), "GET", 5000, 0);
    // A new request has a RefCount of 1, and releasing it directly would pool an object still in
    // use.
    EXPECT_THROW(net.ReleaseGeneralHttpRequest(request), std::logic_error);  // still held
    request->Discard();
    EXPECT_THROW(net.ReleaseGeneralHttpRequest(request), std::logic_error);  // already pooled
    EXPECT_THROW(request->Discard(), std::logic_error);
    // Head and Tail both point to the request, so it is linked once and the refused calls did not
    // add it again.
    EXPECT_EQ(net.GeneralHttpRequestPool.Head, request);
    EXPECT_EQ(net.GeneralHttpRequestPool.Tail, request);
}

TEST_F(HttpRequestTest, HeaderTextWithLineBreaksIsRefused) {
    NetLibManager& net = StartNetwork();
    GeneralHttpRequest* request = net.CreateGeneralHttpRequest(peer_.Url("/"), "GET", 5000, 0);
    EXPECT_THROW(request->SetHeader("X-A\r\nX-B", std::string("1")), std::invalid_argument);
    // Written out as it stands, this value would become two header lines, the second being "X-B:
    // 2".
    EXPECT_THROW(request->SetHeader("X-A", std::string("1\nX-B: 2")), std::invalid_argument);
    EXPECT_THROW(request->SetRetryHeader("X-A", std::string("1\r")), std::invalid_argument);
    EXPECT_TRUE(request->Headers.empty());
    EXPECT_TRUE(request->RetryHeaders.empty());
    request->Discard();
}

TEST_F(HttpRequestTest, HeaderLinesRangesAndCapturedLines) {
    std::string line;
    // An empty value and no value are different things: the first ends the line with a semicolon,
    // the second with a colon.
    NetLib::HeaderMap::AppendLine(line, "X-Name", std::string());
    EXPECT_EQ(line, "X-Name;");
    line.clear();
    NetLib::HeaderMap::AppendLine(line, "X-Name", std::nullopt);
    EXPECT_EQ(line, "X-Name:");

    NetLibManager& net = StartNetwork();
    GeneralHttpRequest* request = net.CreateGeneralHttpRequest(peer_.Url("/"), "GET", 5000, 0);
    request->SetRange(100);
    EXPECT_EQ(request->Range, "100-");
    request->Range.clear();
    request->SetRange(0, 99);
    // Ranges add up, separated by commas, until Range is cleared. One argument leaves the end
    // open.
    request->SetRange(200);
    EXPECT_EQ(request->Range, "0-99,200-");
    request->Range.clear();
    // An end before the start is dropped, which leaves an open range from 5.
    request->SetRange(5, 4);
    EXPECT_EQ(request->Range, "5-");
    request->Discard();

    std::string key;
    std::string value;
    // Names are lower-cased and blanks around name and value are trimmed. That is why lookups of
    // captured headers use lower-case names.
    ASSERT_TRUE(HttpRequest::ParseHeaderLine("Content-Type : text/plain \r\n", key, value));
    EXPECT_EQ(key, "content-type");
    EXPECT_EQ(value, "text/plain");
    EXPECT_FALSE(HttpRequest::ParseHeaderLine(":leading colon", key, value));
    // The status line and the blank line that ends the headers have no colon, so neither is taken
    // for a header.
    EXPECT_FALSE(HttpRequest::ParseHeaderLine("HTTP/1.1 200 OK\r\n", key, value));
    EXPECT_FALSE(HttpRequest::ParseHeaderLine("\r\n", key, value));
}

// Unpacks data in one call. The sign and size of windowBits tell zlib which wrapper to expect: 16
// + MAX_WBITS means gzip, a negative value means raw deflate without header or checksum.
std::string Inflate(std::span<const std::uint8_t> data, int windowBits) {
    z_stream stream{};
    inflateInit2(&stream, windowBits);
    std::string out(4096, '\0');
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    // A stream that is damaged, cut short or longer than the 4096 byte buffer does not reach
    // Z_STREAM_END and gives an empty string, so the comparison in the test fails.
    out.resize(result == Z_STREAM_END ? stream.total_out : 0);
    inflateEnd(&stream);
    return out;
}

TEST_F(HttpRequestTest, CompressBodyGzipAndRawDeflate) {
    NetLibManager& net = StartNetwork();
    struct Case {
        const char* method;
        int windowBits;
    };
    for (const Case& c : {Case{"GZIP", 16 + MAX_WBITS}, Case{"deflate", -MAX_WBITS}}) {
        GeneralHttpRequest* request = net.CreateGeneralHttpRequest(peer_.Url("/"), "POST", 5000, 0);
        request->SetRequestString("compress me, compress me, compress me");
        ASSERT_TRUE(request->CompressBody(c.method));
        // The method is matched without regard to case, but the header keeps the caller's
        // spelling.
        EXPECT_EQ(request->GetHeader("Content-Encoding"), c.method);
        EXPECT_EQ(Inflate(request->ReqBody.content(), c.windowBits), "compress me, compress me, compress me");
        // A second call is refused, so the body is not compressed twice under a single
        // Content-Encoding.
        EXPECT_FALSE(request->CompressBody(c.method));
        request->Discard();
    }
    GeneralHttpRequest* request = net.CreateGeneralHttpRequest(peer_.Url("/"), "POST", 5000, 0);
    EXPECT_FALSE(request->CompressBody("gzip"));  // empty body
    request->SetRequestString("plain");
    // An unsupported method changes nothing: the body stays plain and no Content-Encoding is set,
    // as the checks below confirm.
    EXPECT_FALSE(request->CompressBody("br"));
    EXPECT_EQ(request->GetResponseString(), "");
    EXPECT_EQ(request->ReqBody.GetString(), "plain");
    EXPECT_TRUE(request->Headers.empty());
    request->Discard();
}

TEST_F(HttpRequestTest, SignatureHeaderMatchesAnIndependentComputation) {
    NetLibManager& net = StartNetwork(peer_.Url(""));
    // The URL is built on the configured business key, and StartNetwork was given the peer's
    // address, so the request ends up at the peer.
    const std::string url = PackageSettings::Current().net.business.key + "/player/items?x=1";
    ApiServerHttpRequest* request = net.CreateApiServerHttpRequest(123456789, 1700000000, url, 5000, 0);
    request->SetHeader("Content-Type", std::string("application/json"));
    request->SetRequestString("{}");
    SendAndWait(request);
    EXPECT_EQ(rcode_, ResultCode::Succeeded);
    const peers::PeerRequest seen = peer_.Requests().back();
    EXPECT_EQ(seen.path, "/player/items");
    EXPECT_EQ(
        seen.Header("Signature"),
        ExpectedSignature(
            {"/player/items", "x=1", {{"content-type", "application/json"}}, "{}", 1700000000, 123456789}));
    // A fixed signature next to the computed one: if the helper and the library changed in the
    // same way, the check above would still pass, but this one would fail.
    EXPECT_EQ(seen.Header("Signature"),
              "HMAC-SHA256;20231114T221320Z;content-type;SIGNED-PAYLOAD;"
              "c6c04be215793f1f66a8395f503bba83f1bae696d104e89019c96322bd709ae3");
    EXPECT_EQ(net.ApiServerHttpRequestPool.Tail, request);
}

TEST_F(HttpRequestTest, RetryHeadersAreSignedAgainOnRetry) {
    peers::ClosedTcpPort closed;
    NetLibManager& net = StartNetwork();
    // One base address stands for two servers. The first refuses the connection, so the single
    // retry goes to the peer.
    net.Client.LoadUriConfig("http://signed-retry",
                             {"http://127.0.0.1:" + std::to_string(closed.port()), peer_.Url("")});
    ApiServerHttpRequest* request =
        net.CreateApiServerHttpRequest(7, 1234567890, "http://signed-retry/v1/login", 5000, 1);
    request->SetHeader("X-Token", std::string("old"));
    request->SetRetryHeader("X-Token", std::string("new"));
    request->SetRequestString("payload!");
    SendAndWait(request);
    EXPECT_EQ(rcode_, ResultCode::Succeeded);
    // The failed first attempt never reached the peer, so the one recorded request is the retry.
    ASSERT_EQ(peer_.RequestCount(), 1u);
    const peers::PeerRequest seen = peer_.Requests().back();
    EXPECT_EQ(seen.Header("X-Token"), "new");
    // The signature must cover "new". One left over from the first attempt would have been made
    // with "old".
    EXPECT_EQ(seen.Header("Signature"),
              ExpectedSignature({"/v1/login", "", {{"x-token", "new"}}, "payload!", 1234567890, 7}));
}

TEST_F(HttpRequestTest, SigningFailureIsRaisedBeforeSendingAndReturnsTheHandle) {
    NetLibManager& net = StartNetwork();
    ApiServerHttpRequest* request = net.CreateApiServerHttpRequest(1, 0, "not a url", 5000, 0);
    const int pooled = net.Client.pooledHttpHandlers();
    bool called = false;
    request->SetCallback([&] { called = true; });
    // The URL cannot be split for signing, so Send throws to its caller instead of reporting
    // through the callback.
    EXPECT_THROW(request->Send(), std::invalid_argument);
    EXPECT_FALSE(called);
    EXPECT_EQ(request->Handler, nullptr);
    // The caller still holds the request after the throw and has to discard it. The handle has
    // already gone back, so the pooled count is one higher.
    EXPECT_EQ(request->RefCount, 1);
    EXPECT_EQ(net.Client.pooledHttpHandlers(), pooled + 1);
    request->Discard("bad url");
    EXPECT_TRUE(called);
    EXPECT_EQ(request->Rcode, ResultCode::Unavailable);
    EXPECT_EQ(net.ApiServerHttpRequestPool.Tail, request);
}

class FileDownloaderTest : public HttpRequestTest {
protected:
    std::string Path() const { return (temp_ / "download.bin").string(); }
};

TEST_F(FileDownloaderTest, InterruptedDownloadResumesWith206) {
    NetLibManager& net = StartNetwork();
    // The first answer breaks off after 5000 of 8000 bytes. The one retry asks for the rest and
    // appends 3000 bytes, so the final status is 206.
    FileDownloader* download =
        net.CreateFileDownloader(Path(), peer_.Url("/f?size=8000&range=1&truncate=5000"), 5000, 1);
    SendAndWait(download);
    EXPECT_EQ(rcode_, ResultCode::Succeeded);
    EXPECT_EQ(status_, 206);
    EXPECT_EQ(ReadAll(Path()), peers::PatternBody(8000));
    const auto requests = peer_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Even the first attempt sends a range, which lets the server show whether it supports them.
    EXPECT_EQ(requests[0].Header("Range"), "bytes=0-");
    EXPECT_EQ(requests[1].Header("Range"), "bytes=5000-");
}

TEST_F(FileDownloaderTest, WholeBodyAnswerRestartsTheFileAndStopsRanges) {
    peers::HttpPeer ignoresRange;
    peers::HttpPeer whole;
    NetLibManager& net = StartNetwork();
    // Three attempts, one per server. The first leaves 5000 bytes. The second ignores the range
    // and starts from byte 0, so the file must start over or it would hold the beginning twice; it
    // breaks off too. The third must be asked without a range, although it supports them.
    net.Client.LoadUriConfig("http://dl-test", {peer_.Url("/f?size=8000&range=1&truncate=5000"),
                                                ignoresRange.Url("/f?size=8000&truncate=5000"),
                                                whole.Url("/f?size=8000&range=1")});
    FileDownloader* download = net.CreateFileDownloader(Path(), "http://dl-test", 5000, 2);
    SendAndWait(download);
    EXPECT_EQ(rcode_, ResultCode::Succeeded);
    EXPECT_EQ(status_, 200);
    EXPECT_EQ(ReadAll(Path()), peers::PatternBody(8000));
    EXPECT_EQ(ignoresRange.Requests().at(0).Header("Range"), "bytes=5000-");
    EXPECT_FALSE(whole.Requests().at(0).HasHeader("Range"));
    StopEngine();  // before the extra peers stop
}

TEST_F(FileDownloaderTest, RefusedRangeWritesNothingAndStopsRanges) {
    NetLibManager& net = StartNetwork();
    FileDownloader* download = net.CreateFileDownloader(Path(), peer_.Url("/f?size=3000&range=1"), 5000, 0);
    std::vector<int> statuses;
    std::vector<RangeState> states;
    bool done = false;
    download->SetCallback([&] {
        statuses.push_back(download->Status);
        states.push_back(download->State);
        // The same downloader is sent three times with no automatic retries, so each status comes
        // from one exchange.
        if (statuses.size() < 3) {
            download->Retain();
            download->Send();
        } else {
            done = true;
        }
    });
    download->Send();
    ASSERT_TRUE(Pump([&] { return done; }));
    // The first run fetches all 3000 bytes. The second asks from 3000, where nothing is left, and
    // gets 416. Ranges are then off, so the third fetches the whole file again.
    EXPECT_EQ(statuses, (std::vector<int>{206, 416, 200}));
    EXPECT_EQ(states,
              (std::vector<RangeState>{RangeState::Enable, RangeState::Disable, RangeState::Disable}));
    EXPECT_EQ(ReadAll(Path()), peers::PatternBody(3000));
    const auto requests = peer_.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].Header("Range"), "bytes=3000-");
    EXPECT_FALSE(requests[2].HasHeader("Range"));
}


// A file that cannot be written fails the download with the reason; no 200 "success" without the file.
TEST_F(FileDownloaderTest, FileThatCannotBeWrittenFailsTheDownload) {
    NetLibManager& net = StartNetwork();
    struct Case {
        std::string path;
        rlim_t fileLimit;  // RLIM_INFINITY: none
        const char* reason;
    };
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG instead
    // The first path lies in a folder that does not exist, so opening fails. The second opens, but
    // the 300000 byte body passes the 65536 byte limit, so a write fails midway.
    for (const Case& c : {Case{(temp_ / "missing" / "d.bin").string(), RLIM_INFINITY, "cannot open"},
                          Case{Path(), 64 * 1024, "cannot write"}}) {
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit limited = before;
        // Just the soft limit is changed, and it may not exceed the hard one. With RLIM_INFINITY
        // the minimum picks the hard limit.
        limited.rlim_cur = std::min(c.fileLimit, before.rlim_max);
        setrlimit(RLIMIT_FSIZE, &limited);
        const std::size_t sent = peer_.RequestCount();
        FileDownloader* download = net.CreateFileDownloader(c.path, peer_.Url("/f?size=300000"), 5000, 2);
        std::string error;
        SendAndWait(download, [&] { error = download->ErrorMsg; });
        // The limit applies to the whole process, so it is put back before the checks and the next
        // case.
        setrlimit(RLIMIT_FSIZE, &before);
        EXPECT_EQ(rcode_, ResultCode::Abort) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Two retries were allowed, so a single request shows that a local file error ends the
        // download at once.
        EXPECT_EQ(peer_.RequestCount(), sent + 1) << "a broken file is not retried";
        EXPECT_TRUE(download->isPooled());
    }
    std::signal(SIGXFSZ, SIG_DFL);
}

TEST_F(HttpRequestTest, BodyOverItsLimitFailsTheRequestInsteadOfBeingCut) {
    NetLibManager& net = StartNetwork();
    GeneralHttpRequest* request = net.CreateGeneralHttpRequest(peer_.Url("/f?size=5000"), "GET", 5000, 0);
    // The body of 5000 bytes is well over this limit. The request ends as Abort with a reason, so
    // a caller cannot take a partial body for a full one.
    request->MaxResponseBytes = 1000;
    std::string error;
    SendAndWait(request, [&] { error = request->ErrorMsg; });
    EXPECT_EQ(rcode_, ResultCode::Abort);
    EXPECT_EQ(error, "response body over the limit of 1000 bytes");
    EXPECT_TRUE(request->isPooled());
    // The limit belongs to one use: the pooled request comes back without it.
    EXPECT_EQ(net.CreateGeneralHttpRequest(peer_.Url("/"), "GET", 5000, 0)->MaxResponseBytes,
              NetLib::BufferBlock::kMaxCapacity);
}

TEST_F(HttpRequestTest, SendFromItsOwnCallbackWithoutRetainRunsAgainAndEndsPooled) {
    NetLibManager& net = StartNetwork();
    GeneralHttpRequest* request = net.CreateGeneralHttpRequest(peer_.Url("/"), "GET", 5000, 0);
    int calls = 0;
    request->SetCallback([&] {
        // Sending from inside the callback keeps the request in use, so it must not be pooled when
        // this first callback returns. The second call sends nothing, and the request is released
        // then.
        if (++calls == 1) request->Send();
    });
    request->Send();
    ASSERT_TRUE(Pump([&] { return calls == 2; }));
    EXPECT_EQ(peer_.RequestCount(), 2u);
    EXPECT_TRUE(request->isPooled());
    EXPECT_EQ(request->RefCount, 0);
}

TEST_F(HttpRequestTest, CheckThatThrowsRejectsTheResponse) {
    NetLibManager& net = StartNetwork();
    GeneralHttpRequest* request = net.CreateGeneralHttpRequest(peer_.Url("/"), "GET", 5000, 1);
    request->SetCheckResponse([]() -> std::string { throw std::runtime_error("payload does not parse"); });
    std::string error;
    SendAndWait(request, [&] { error = request->ErrorMsg; });
    // A throwing check counts as a rejected response: the result is Except, and the exception's
    // text is carried into ErrorMsg.
    EXPECT_EQ(rcode_, ResultCode::Except);
    EXPECT_EQ(error, "CheckResponse failed: payload does not parse");
    EXPECT_EQ(peer_.RequestCount(), 2u) << "a rejected response is retried";
    EXPECT_TRUE(request->isPooled());
}

TEST_F(HttpRequestTest, CallbackThrowingANonStandardExceptionStillEndsPooled) {
    NetLibManager& net = StartNetwork();
    GeneralHttpRequest* request = net.CreateGeneralHttpRequest(peer_.Url("/"), "GET", 5000, 0);
    bool ran = false;
    request->SetCallback([&] {
        ran = true;
        // An int does not derive from std::exception, so a handler for that type would miss it and
        // the cleanup has to work for any thrown type.
        throw 7;
    });
    request->Send();
    ASSERT_TRUE(Pump([&] { return ran; }));
    EXPECT_TRUE(request->isPooled());
    EXPECT_EQ(request->RefCount, 0);
}

TEST_F(FileDownloaderTest, OldFileThatCannotBeDeletedFailsInitIntoThePool) {
    NetLibManager& net = StartNetwork();
    // A folder with something in it cannot be removed the way a plain file can, so clearing the
    // old download fails.
    std::filesystem::create_directories(temp_ / "download.bin" / "inside");  // a full folder in the way
    EXPECT_THROW(net.CreateFileDownloader(Path(), peer_.Url("/"), 5000, 0), std::system_error);
    // Creation threw and returned no pointer, so the downloader is looked up at the pool's tail.
    // It must be there with no holds left, or each failed creation would lose an object.
    FileDownloader* pooled = net.FileDownloaderPool.Tail;
    ASSERT_NE(pooled, nullptr);
    EXPECT_TRUE(pooled->isPooled());
    EXPECT_EQ(pooled->RefCount, 0);
}
}  // namespace
