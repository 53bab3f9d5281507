/*
 * Tests the network manager and the client beneath it: message ids, pooled handles, the record
 * list that log lines are collected in, restart, duplicate managers, URLs from the settings and
 * domain lookup. Tests that need the library call StartNetwork and then pump frames until a
 * callback has stored its result; the record tests with a client of their own and the lookup
 * without a network do without it. A peer that is a local variable dies at the end of the test
 * body, before the fixture's destructor, so those tests stop the engine themselves.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/net/NetworkGetIps.h"
#include "shell/startup/ProjectConfig.h"
#include "tests/net/NetFixture.h"
#include "tests/peers/HttpPeer.h"

using NetLib::GeneralHttpRequest;
using NetLib::NetworkClient;
using NetLib::NetworkGetIps;
using NetLib::ResultCode;

namespace {

class NetworkManagerTest : public vantle::test::NetFixture {
protected:
    ~NetworkManagerTest() override { StopEngine(); }
};

// The stored number is the last id used. With 41 in the store, the first id is 42, which is
// written back at once, and creating a request takes 43.
TEST_F(NetworkManagerTest, MessageIdsContinueFromTheStoredCounter) {
    NetLibManager& net = StartNetwork("http://127.0.0.1:9",
                                      [] { Engine::PlayerPrefs::SetInt(NetLibManager::MessageIdKey, 41); });
    EXPECT_EQ(net.GenerateMessageId(), 42u);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(NetLibManager::MessageIdKey), 42);
    EXPECT_EQ(net.CreateGeneralHttpRequest("http://127.0.0.1:9/", "GET", 100, 0)->MessageId, 43u);
}

// One handle more than the limit is taken and given back, so the pool has to refuse exactly one.
TEST_F(NetworkManagerTest, HandleStacksHoldAtMost64) {
    NetLibManager& net = StartNetwork();
    std::vector<NetLibHttpRequest*> handles;
    for (int i = 0; i < NetLibManager::kHandlerCache + 1; ++i)
        handles.push_back(net.CreateHttpRequestHandler());
    // Nothing has been released yet, so the pool is still empty after 65 creations.
    EXPECT_EQ(net.Client.pooledHttpHandlers(), 0);
    // Released in order of creation: indexes 0 to 63 fill the pool, and index 64 finds it full.
    for (NetLibHttpRequest* handle : handles) net.ReleaseHttpRequestHandler(handle);
    EXPECT_EQ(net.Client.pooledHttpHandlers(), NetLibManager::kHandlerCache);
    // The stack hands back the last handle it kept; the 65th was released to the library.
    EXPECT_EQ(net.CreateHttpRequestHandler(), handles[NetLibManager::kHandlerCache - 1]);
    net.ReleaseHttpRequestHandler(handles[NetLibManager::kHandlerCache - 1]);

    std::vector<NetLibUdpRequest*> udp;
    for (int i = 0; i < NetLibManager::kHandlerCache + 1; ++i) udp.push_back(net.CreateUdpRequestHandler());
    for (NetLibUdpRequest* handle : udp) net.ReleaseUdpRequestHandler(handle);
    EXPECT_EQ(net.Client.pooledUdpHandlers(), NetLibManager::kHandlerCache);
}

// A line counts when it has exactly four tab-separated fields. The second line here has three and
// the third has five, so just the first and the last leave a record.
TEST_F(NetworkManagerTest, RecordsKeepTheFourthFieldOfFourFieldLines) {
    NetworkClient client(4);
    client.RecordLog("t\tRequest\tInfo\t{\"a\":1}");
    client.RecordLog("t\tRequest\tInfo");
    client.RecordLog("t\tRequest\tInfo\t{\"x\":0}\textra");
    client.RecordLog("t\tState\tWarn\t{\"b\":2}");
    NetLib::Record* first = client.GetRecords();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->Next, nullptr);
    EXPECT_EQ(first->Content, "{\"a\":1}");
    EXPECT_EQ(first->Next->Content, "{\"b\":2}");
    EXPECT_EQ(first->Next->Next, nullptr);
    // GetRecords hands over the list with its ownership. The second record is deleted first
    // because it is reached through the first.
    delete first->Next;
    delete first;
    // The earlier call took the whole list, so nothing is left to return.
    EXPECT_EQ(client.GetRecords(), nullptr);
}

TEST_F(NetworkManagerTest, GetRecordsIsAJsonArrayOfTheLibrarysLines) {
    NetLibManager& net = StartNetwork();
    // Reading the records also empties them, so the exact comparisons below start from nothing.
    net.GetRecords();  // start-up lines
    for (auto type :
         {NetLibLogType::Domain, NetLibLogType::Channel, NetLibLogType::Request, NetLibLogType::State}) {
        // Raising the mask to Fatal keeps the library's own lines from slipping in between those
        // the test records.
        netlib_set_log_output_mask(type, NetLibLogLevel::Fatal);
    }
    EXPECT_EQ(net.GetRecords(), "[]");
    net.Client.RecordLog("t\tRequest\tInfo\t{\"a\":1}");
    net.Client.RecordLog("t\tRequest\tInfo");
    net.Client.RecordLog("t\tRequest\tInfo\t{\"b\":2}");
    // The contents are joined as they stand, without quoting, so a record must itself be valid
    // JSON for the array to be valid. The three-field line is missing.
    EXPECT_EQ(net.GetRecords(), "[{\"a\":1},{\"b\":2}]");
    for (auto type :
         {NetLibLogType::Domain, NetLibLogType::Channel, NetLibLogType::Request, NetLibLogType::State}) {
        // The level has to come down again, or the line awaited below would be filtered out.
        netlib_set_log_output_mask(type, NetLibLogLevel::Info);
    }
    // A real line from the library, from its own thread or ours.
    net.Client.LoadUriConfig("http://logged-channel", {"http://127.0.0.1:9"});
    EXPECT_NE(net.GetRecords().find("\"msg\":\"channel loaded\""), std::string::npos);
}

// Four threads append while the main thread takes the list away. No line may be lost or repeated,
// and the lines of one thread must keep their order.
TEST_F(NetworkManagerTest, RecordsFromManyThreadsAreAllKept) {
    NetworkClient client(1);
    constexpr int kThreads = 4;
    constexpr int kLines = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&client, t] {
            for (int i = 0; i < kLines; ++i) {
                client.RecordLog("t\tRequest\tInfo\t" + std::to_string(t * kLines + i));
            }
        });
    }
    int count = 0;
    // Starts at -1 because the first value of thread 0 is 0, and the check asks for a strictly
    // greater one.
    std::vector<int> lastOfThread(kThreads, -1);
    const auto drain = [&] {
        for (NetLib::Record* record = client.GetRecords(); record != nullptr;) {
            const int value = std::stoi(record->Content);
            EXPECT_GT(value, lastOfThread[value / kLines]);  // each thread's lines stay in order
            lastOfThread[value / kLines] = value;
            ++count;
            // The link is read before the record that holds it is deleted.
            NetLib::Record* next = record->Next;
            delete record;
            record = next;
        }
    };
    while (count < kThreads * kLines / 2) drain();
    // Half of the lines were taken while the threads could still be writing. After the joins no
    // more can arrive, so one last drain has to bring the count to 2000.
    for (std::thread& thread : threads) thread.join();
    drain();
    EXPECT_EQ(count, kThreads * kLines);
}

// The same steps run twice. Without test mode RestartNetwork leaves the open request alone and it
// succeeds; in test mode the restart aborts it. The network works afterwards in both cases.
TEST_F(NetworkManagerTest, RestartOnlyInTestMode) {
    peers::HttpPeer peer;
    for (bool testMode : {false, true}) {
        ProjectConfig::ResetForTests();
        // The mode is set before the manager is started for this round.
        ASSERT_TRUE(ProjectConfig::SetTestMode(testMode));
        NetLibManager& net = StartNetwork(peer.Url(""));
        // A request that is still out when the network restarts.
        GeneralHttpRequest* request =
            net.CreateGeneralHttpRequest(peer.Url("/?delay_ms=300"), "GET", 5000, 0);
        // Unknown stands for "callback not run yet", which is what Pump waits on.
        ResultCode seen = ResultCode::Unknown;
        request->SetCallback([&] { seen = request->Rcode; });
        request->Send();
        net.RestartNetwork();
        EXPECT_TRUE(net.Working());
        ASSERT_TRUE(Pump([&] { return seen != ResultCode::Unknown; }));
        EXPECT_EQ(seen, testMode ? ResultCode::Abort : ResultCode::Succeeded) << testMode;
        // The next round starts an engine and a manager of its own, so net and request must not be
        // used past this point.
        StopEngine();
    }
}

// A second manager has to give way to the first. If its destruction shut the library down as well,
// the request sent afterwards could not succeed.
TEST_F(NetworkManagerTest, ADuplicateManagerGoesWithoutStoppingTheLibrary) {
    peers::HttpPeer peer;
    NetLibManager& net = StartNetwork(peer.Url(""));
    Engine::GameObject::Create("Net copy")->AddComponent<NetLibManager>();
    Step();  // the copy's scene object is destroyed
    EXPECT_EQ(NetLibManager::Instance(), &net);
    GeneralHttpRequest* request = net.CreateGeneralHttpRequest(peer.Url("/"), "GET", 5000, 0);
    ResultCode seen = ResultCode::Unknown;
    request->SetCallback([&] { seen = request->Rcode; });
    request->Send();
    ASSERT_TRUE(Pump([&] { return seen != ResultCode::Unknown; }));
    EXPECT_EQ(seen, ResultCode::Succeeded);
    // peer is destroyed when this body ends, ahead of the fixture, so the engine must be down
    // before that.
    StopEngine();
}

TEST_F(NetworkManagerTest, HotfixUrlsAndServiceUrlsComeFromTheSettings) {
    NetLibManager& net = StartNetwork("https://cdn.test");
    // One URL per mirror of the channel, and the fixture sets three equal mirrors.
    EXPECT_EQ(net.OnlineHotfixUrls, (std::vector<std::string>(3, "https://cdn.test/hotfix")));
    EXPECT_EQ(net.OfflineHotfixUrls, (std::vector<std::string>{"https://cdn.test/vantle_hotfix/local"}));
    const NetSettings& settings = PackageSettings::Current().net;
    // Service URLs start with the channel's key, not with one of its hosts.
    EXPECT_EQ(NetLibManager::GetCheckHotfixUrl(), settings.business.key + "/api/checkupdate");
    EXPECT_EQ(NetLibManager::GetNimboSDKBIUrl(), settings.analytics.key + "/dotJSON");
}

// Released cursors are detached from their block and reused. The same pointer coming back shows
// the pooling, and a second release of a writer is refused.
TEST_F(NetworkManagerTest, ReadersAndWritersComeBackFromTheirPools) {
    NetLibManager& net = StartNetwork();
    NetLib::BufferBlock block;
    BufferBlockWriter* writer = net.CreateBufferBlockWriter(&block);
    writer->writeMessageId(5);
    net.ReleaseBufferBlockWriter(writer);
    // Looking at the writer after its release works because the pool keeps the object.
    EXPECT_EQ(writer->Buf(), nullptr);
    EXPECT_THROW(net.ReleaseBufferBlockWriter(writer), std::logic_error);
    EXPECT_EQ(net.CreateBufferBlockWriter(&block), writer);
    BufferBlockReader* reader = net.CreateBufferBlockReader(&block);
    EXPECT_EQ(reader->readMessageId(), 5u);
    net.ReleaseBufferBlockReader(reader);
    EXPECT_EQ(net.CreateBufferBlockReader(&block), reader);
    // This reader had moved past the message id before its release, so a start at 0 shows that it
    // was reset.
    EXPECT_EQ(reader->GetTotalRead(), 0);
}

TEST_F(NetworkManagerTest, DomainLookupAnswersWithParsedAddresses) {
    NetLibManager& net = StartNetwork();
    // The addresses are given to the client directly, so the test needs no name server.
    net.Client.SetDomainIp("fixed.example", {"1.2.3.4", "::1"});
    NetworkGetIps lookup;
    lookup.host = "fixed.example";
    lookup.Notify();
    ASSERT_TRUE(Pump([&] { return lookup.isDone(); }));
    ASSERT_TRUE(lookup.ips().has_value());
    EXPECT_EQ(*lookup.ips(), (NetworkGetIps::IpList{"1.2.3.4", "::1"}));

    // Quotes around an address are dropped, and a word that is no address keeps its place in the
    // list as an empty entry.
    EXPECT_EQ(NetworkGetIps::ParseIps("\"1.2.3.4\",::1,word"),
              (NetworkGetIps::IpList{"1.2.3.4", "::1", std::nullopt}));
}

// The engine runs here, but no network manager was started.
TEST_F(NetworkManagerTest, DomainLookupWithoutAWorkingNetworkFinishesAtOnce) {
    StartEngine();
    NetworkGetIps lookup;
    lookup.host = "fixed.example";
    lookup.Notify();
    // No frame has been run, so Notify itself has to finish the lookup. The missing list marks
    // failure, as distinct from a list without entries.
    EXPECT_TRUE(lookup.isDone());
    EXPECT_FALSE(lookup.ips().has_value());
}

}  // namespace

namespace {

// Runs without an engine: Register alone has to make the class available by name.
TEST(NetLibManagerRegistryTest, SceneDocumentsKnowTheManager) {
    NetLibManager::Register();
    const Engine::ComponentType* type = Engine::ComponentRegistry::Find("NetLibManager");
    ASSERT_NE(type, nullptr);
}

}  // namespace
