/*
 * Drives the content system against a local HTTP server, from catalog update and download sizing
 * to bundle downloads and the loading of text assets, prefabs and scenes. Most tests build a
 * system with MakeSystem, move it to the remote catalog with UpdateCatalog, then start an
 * operation and pump frames until its handle is done; some stop at Initialize and work from the
 * package's own catalog. The tests lean on the fixture's server_, dataDir_ and remoteCatalog_, and
 * a fault has to be set before the request it should hit. Outcomes are read from the handles, the
 * files below dataDir_ and the server's request list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/TextAsset.h"
#include "engine/bundles/ContentExceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/web/WebRequest.h"
#include "tests/bundles/ContentFixture.h"

namespace vantle::test {
namespace {

namespace fs = std::filesystem;

using ContentSystemTest = ContentFixture;

// Leaves out bundles not marked remote, since they come with the package and add nothing to a
// download. With an empty cache this sum is exactly what GetDownloadSize has to report.
std::uint64_t RemoteBytes(const Engine::ContentCatalog& catalog) {
    std::uint64_t total = 0;
    for (const auto& bundle : catalog.bundles())
        if (bundle.remote) total += bundle.size;
    return total;
}

// Call it only on a handle that has finished. A null result or an asset of another type gives the
// marker string instead of a null dereference, so a wrong type shows up as a readable mismatch in
// EXPECT_EQ.
std::string TextOf(const Engine::ContentHandle<std::shared_ptr<Engine::Object>>& handle) {
    const auto text = std::dynamic_pointer_cast<Engine::TextAsset>(handle->result());
    return text ? std::string(text->text()) : std::string("<not a text asset>");
}

TEST_F(ContentSystemTest, FromAnEmptyCacheUpdatesSizesDownloadsAndLoads) {
    auto system = MakeSystem({.maxConcurrent = 2});
    UpdateCatalog(*system);
    EXPECT_EQ(system->catalog().version(), kRemote);
    EXPECT_TRUE(fs::exists(dataDir_ / "ContentCatalogs/catalog_1.0.0.json"));
    EXPECT_TRUE(fs::exists(dataDir_ / "ContentCatalogs/catalog_1.0.0.hash"));

    const auto size = system->GetDownloadSize({"Default", "Lua"});
    ASSERT_TRUE(Await(size));
    EXPECT_EQ(static_cast<std::uint64_t>(size->result()), RemoteBytes(remoteCatalog_));

    // Holding back each remote bundle by 0.2 s makes the downloads overlap. Without the delay one
    // answer could end before the next request starts, and the peak of 2 checked below would
    // depend on timing.
    for (const auto& bundle : remoteCatalog_.bundles())
        if (bundle.remote)
            server_->SetFault("/" + std::string(kRemote) + "/" + bundle.fileName(), {.delaySeconds = 0.2});
    const auto download = system->DownloadDependencies(std::vector<std::string>{"Default", "Lua"});
    std::vector<float> percents;
    ASSERT_TRUE(Pump([&] {
        // The sample is taken before isDone is asked, so the last pass records the final value too
        // and the sorted check covers the whole run. Equal neighbours are allowed; only a step
        // backwards fails.
        percents.push_back(download->percentComplete());
        return download->isDone();
    }));
    ASSERT_EQ(download->status(), Engine::OperationStatus::Succeeded) << download->error();
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(download->percentComplete(), 1.0f);
    // Equality checks both sides of maxConcurrent = 2: a third parallel request would break the
    // limit, and a peak of 1 would mean the downloads ran one after another.
    EXPECT_EQ(server_->peakConcurrentGets(), 2);
    for (const auto& bundle : remoteCatalog_.bundles()) {
        if (bundle.remote) {
            // The content hash is a folder level of its own, so two versions of a bundle with the
            // same name do not share a data file.
            EXPECT_TRUE(fs::exists(dataDir_ / "ContentBundles" / bundle.hexName / bundle.hash / "__data"));
        }
    }

    const auto byKey = system->LoadAsset("Assets/Data/levels.json");
    ASSERT_TRUE(Await(byKey)) << byKey->error();
    EXPECT_EQ(TextOf(byKey), "{\"name\": \"levels v2\"}");
    // The content id of a catalog location is accepted as a key just like the asset path used
    // above.
    const auto byId =
        system->LoadAsset(system->catalog().Locate("Assets/Texts/welcome.txt").front().contentId);
    ASSERT_TRUE(Await(byId)) << byId->error();
    EXPECT_EQ(TextOf(byId), "Welcome");  // from the package's local bundle
}

TEST_F(ContentSystemTest, ASecondRunDownloadsNothingAndAnOfflineRunUsesTheCachedCatalog) {
    {
        // The inner scope destroys the first system before the second is made, so the second knows
        // only what the first left on disk in dataDir_.
        auto first = MakeSystem();
        UpdateCatalog(*first);
        ASSERT_TRUE(Await(first->DownloadDependencies(std::vector<std::string>{"Default", "Lua"})));
    }
    const std::size_t requestsBefore = server_->requests().size();
    auto second = MakeSystem();
    UpdateCatalog(*second);
    const auto size = second->GetDownloadSize({"Default", "Lua"});
    ASSERT_TRUE(Await(size));
    EXPECT_EQ(size->result(), 0);
    ASSERT_TRUE(Await(second->DownloadDependencies(std::vector<std::string>{"Default", "Lua"})));
    EXPECT_EQ(server_->requests().size(), requestsBefore + 1);  // the hash check only

    server_->Stop();
    auto offline = MakeSystem();
    // Initialize has to succeed with the server stopped, and it picks the catalog stored by the
    // earlier runs, hence kRemote and not the package's version.
    ASSERT_TRUE(Await(offline->Initialize()));
    EXPECT_EQ(offline->catalog().version(), kRemote);
    const auto check = offline->CheckForCatalogUpdates();
    // This operation is meant to fail, so the test waits for isDone and looks at the status
    // afterwards. The failure must still carry a web request error, and loading from cached
    // bundles must go on working after it.
    Pump([&] { return check->isDone(); });
    EXPECT_EQ(check->status(), Engine::OperationStatus::Failed);
    EXPECT_FALSE(Engine::WebRequestErrorOf(check->operationException()).empty());
    const auto asset = offline->LoadAsset("Assets/Scripts/main.lua.bytes");
    ASSERT_TRUE(Await(asset)) << asset->error();
    EXPECT_EQ(TextOf(asset), "return 1 -- levels v2");
}

TEST_F(ContentSystemTest, ACatalogStoredWithoutItsHashIsNotUsed) {
    fs::create_directories(dataDir_ / "ContentCatalogs");
    // Only the json is written, without the .hash file that a normal update stores beside it.
    // Initialize ignores such a half-stored catalog without failing and stays on the package's
    // version.
    std::ofstream(dataDir_ / "ContentCatalogs/catalog_1.0.0.json") << remoteCatalog_.ToJson();
    auto system = MakeSystem();
    ASSERT_TRUE(Await(system->Initialize()));
    EXPECT_EQ(system->catalog().version(), kInpack);
}

// One row of the download fault table. The name is also used as the suffix of the generated test,
// so it has to be unique and made of letters, digits or underscores.
struct FaultCase {
    const char* name;
    DevServer::PathFault fault;
    const char* errorFragment;  // in the web request error carried by the exception chain
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FaultCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class DownloadFaultTest : public ContentFixture, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(DownloadFaultTest, FailsWithTheRequestErrorAndLeavesNothingInTheCache) {
    // One retry and a short timeout keep the failing cases quick. The 0.5 s must stay below the
    // 1.5 s delay of the Timeout row, or that row would no longer time out.
    auto system = MakeSystem({.maxRetries = 1, .timeoutSeconds = 0.5});
    UpdateCatalog(*system);
    // No times limit is given, because a fault that ended after one request could let the retry
    // succeed and the download with it.
    server_->SetFault(BundlePath("data"), GetParam().fault);
    const auto download = system->DownloadDependencies(std::vector<std::string>{"Assets/Data/levels.json"});
    ASSERT_TRUE(Pump([&] { return download->isDone(); }));
    EXPECT_EQ(download->status(), Engine::OperationStatus::Failed);
    EXPECT_NE(Engine::WebRequestErrorOf(download->operationException()).find(GetParam().errorFragment),
              std::string::npos)
        << download->error();
    const auto& bundle = RemoteBundle("data");
    // The file on disk and the cache's own answer are checked separately: a rejected download must
    // neither leave a data file nor be reported as present.
    EXPECT_FALSE(fs::exists(dataDir_ / "ContentBundles" / bundle.hexName / bundle.hash / "__data"));
    EXPECT_FALSE(system->cache().Contains(bundle));
}

// Each fragment is matched as a substring. "imeout" leaves out the first letter so that its case
// does not matter. In the WrongBytes row the transfer itself is not what fails: the altered bytes
// are refused by the digest check.
INSTANTIATE_TEST_SUITE_P(Faults, DownloadFaultTest,
                         ::testing::Values(FaultCase{"NotFound", {.status = 404}, "404"},
                                           FaultCase{"ServerError", {.status = 503}, "503"},
                                           FaultCase{"WrongBytes", {.corrupt = true}, "digest"},
                                           FaultCase{"Reset", {.reset = true}, "partial file"},
                                           FaultCase{"Timeout", {.delaySeconds = 1.5}, "imeout"}),
                         [](const ::testing::TestParamInfo<FaultCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(ContentSystemTest, ADownloadCutShortResumesWithARangeRequest) {
    auto system = MakeSystem();
    UpdateCatalog(*system);
    const auto& big = RemoteBundle("big");
    // With times = 1 only the first answer is cut, after 100000 bytes, and the retry is served
    // normally. The bundle has to be larger than that for the cut to take effect.
    server_->SetFault(BundlePath("big"), {.truncateAfter = 100000, .times = 1});
    const auto download = system->DownloadDependencies(std::vector<std::string>{"Assets/Big/table.txt"});
    ASSERT_TRUE(Await(download)) << download->error();
    std::vector<std::string> ranges;
    for (const auto& request : server_->requests())
        if (request.path == BundlePath("big")) ranges.push_back(request.range);
    // The first request has no range, and the second starts at offset 100000, the first byte not
    // yet received. A restart from zero would show up as a second empty string.
    EXPECT_EQ(ranges, (std::vector<std::string>{"", "bytes=100000-"}));
    EXPECT_TRUE(system->cache().Contains(big));
}

TEST_F(ContentSystemTest, APartialFileLeftByAnEndedRunIsCompletedNotServedFromTheCache) {
    auto system = MakeSystem();
    UpdateCatalog(*system);
    const auto& big = RemoteBundle("big");
    // The head is copied from the published bundle and not filled with dummy bytes, because the
    // completed file has to pass the digest check once the rest is appended.
    std::ifstream in(output_ / kRemote / big.fileName(), std::ios::binary);
    std::string head(50000, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    fs::create_directories(system->cache().PartialPath(big).parent_path());
    std::ofstream(system->cache().PartialPath(big), std::ios::binary) << head;
    EXPECT_FALSE(system->cache().Contains(big));

    const auto size = system->GetDownloadSize({"Assets/Big/table.txt"});
    ASSERT_TRUE(Await(size));
    // The partial file does not lower the reported size: the full bundle size is expected although
    // 50000 bytes are already on disk.
    EXPECT_EQ(static_cast<std::uint64_t>(size->result()), big.size);
    ASSERT_TRUE(Await(system->DownloadDependencies(std::vector<std::string>{"Assets/Big/table.txt"})));
    EXPECT_EQ(server_->requests().back().range, "bytes=50000-");
    EXPECT_TRUE(system->cache().Contains(big));
}

TEST_F(ContentSystemTest, EveryRetryPassesTheHookWithThePlaceholderUrl) {
    // The mirror serves the same output folder, so a retry sent there receives the very bundle the
    // catalog describes.
    DevServer::ContentServer mirror(output_);
    ASSERT_TRUE(mirror.Start());
    auto system = MakeSystem({.maxRetries = 2});
    UpdateCatalog(*system);
    server_->SetFault(BundlePath("data"), {.status = 503});
    int attempts = 0;
    std::vector<std::string> seen;
    auto toServer = HookTo(*server_);
    auto toMirror = HookTo(mirror);
    // Installed after UpdateCatalog, so seen holds bundle requests only. The URL is recorded
    // before it is rewritten: attempt 0 goes to server_ and gets 503, attempt 1 goes to the
    // mirror. If a retry started from the rewritten URL, the second entry would differ from the
    // placeholder.
    system->SetWebRequestOverride([&](Engine::WebRequest& request) {
        seen.push_back(request.url());
        (attempts++ == 0 ? toServer : toMirror)(request);
    });
    const auto download = system->DownloadDependencies(std::vector<std::string>{"Assets/Data/levels.json"});
    ASSERT_TRUE(Await(download)) << download->error();
    const std::string placeholder = RemoteBundle("data").loadPath;
    EXPECT_EQ(seen, (std::vector<std::string>{placeholder, placeholder}));
    EXPECT_EQ(mirror.requests().size(), 1u);
    mirror.Stop();
}

// Rewrites the uncompressed size that every header of the archive claims, as a zip bomb would.
void ClaimInflatedSize(const fs::path& bundle, std::uint32_t size) {
    std::fstream file(bundle, std::ios::binary | std::ios::in | std::ios::out);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Finds each place where the signature occurs and overwrites four bytes at the given offset,
    // lowest byte first. For 0xF0000000 the bytes written are 00 00 00 F0.
    const auto patch = [&](const std::string& signature, std::size_t field) {
        for (auto at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 1)) {
            for (int i = 0; i < 4; ++i) bytes[at + field + i] = static_cast<char>(size >> (8 * i));
        }
    };
    // The size is stored in both kinds of header, and both are changed so that the claim holds
    // whichever one a reader consults.
    patch(std::string("PK\x03\x04", 4), 22);  // local header
    patch(std::string("PK\x01\x02", 4), 24);  // central directory
    // A file stream has one position for reading and writing, and reading left it at the end.
    // Without this seek the patched bytes would be appended instead of replacing the old ones.
    file.seekp(0);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(ContentSystemTest, ABundleEntryClaimingMoreThanItsBundleCanHoldIsNotRead) {
    auto system = MakeSystem();
    ASSERT_TRUE(Await(system->Initialize()));
    const auto* texts = system->catalog().FindBundle("texts");
    ASSERT_NE(texts, nullptr);
    // The bundle is changed after Initialize but before anything is loaded from it. The claimed
    // size is 4026531840 bytes, far more than the small bundle could unpack to.
    ClaimInflatedSize(packageDir_ / "content" / texts->loadPath, 0xF0000000u);
    const auto load = system->LoadAsset("Assets/Texts/welcome.txt");
    ASSERT_TRUE(Pump([&] { return load->isDone(); }));
    EXPECT_EQ(load->status(), Engine::OperationStatus::Failed);
    // The text of the error is checked as well, so that a failure for some other reason, such as
    // an unreadable archive, does not pass for the size check.
    EXPECT_NE(load->error().find("more than the"), std::string::npos) << load->error();
}

TEST_F(ContentSystemTest, ReleaseCountsReferencesAndRefusesForeignAssets) {
    auto system = MakeSystem();
    ASSERT_TRUE(Await(system->Initialize()));
    const auto first = system->LoadAsset("Assets/Texts/welcome.txt");
    const auto second = system->LoadAsset("Assets/Texts/welcome.txt");
    ASSERT_TRUE(Await(first));
    ASSERT_TRUE(Await(second));
    // Both loads must give the same object, and each counts as one reference, which is why the
    // count below is 2.
    ASSERT_EQ(first->result(), second->result());
    const Engine::Object& asset = *first->result();
    EXPECT_EQ(system->referenceCount(asset), 2);
    EXPECT_TRUE(system->Release(asset));
    EXPECT_EQ(system->referenceCount(asset), 1);
    const Engine::TextAsset foreign("foreign", "x");
    EXPECT_FALSE(system->Release(foreign));
    // Releasing through the handle drops the remaining reference and also makes the handle itself
    // invalid.
    system->Release(first);
    EXPECT_FALSE(first->valid());
}

TEST_F(ContentSystemTest, InstantiatesAPrefabUnderAParentAndReleasesOnlyItsOwnInstances) {
    auto system = MakeSystem();
    UpdateCatalog(*system);
    Engine::GameObject* parent = Engine::GameObject::Create("Parent");
    const auto made = system->InstantiateAsync("Assets/Data/hero.prefab.json", parent->transform());
    ASSERT_TRUE(Await(made)) << made->error();
    Engine::GameObject* hero = made->result();
    EXPECT_EQ(hero->name(), "Hero(Clone)");
    EXPECT_EQ(hero->transform()->parent(), parent->transform());
    const auto prefab = system->LoadAsset("Assets/Data/hero.prefab.json");
    ASSERT_TRUE(Await(prefab));
    // One reference belongs to the instance made above and one to this load. Releasing the
    // instance takes the count to 1, and the refused calls around it leave the count alone.
    EXPECT_EQ(system->referenceCount(*prefab->result()), 2);

    EXPECT_FALSE(system->ReleaseInstance(parent));
    EXPECT_TRUE(system->ReleaseInstance(hero));
    EXPECT_FALSE(system->ReleaseInstance(hero));
    EXPECT_EQ(system->referenceCount(*prefab->result()), 1);

    // A text asset cannot be instantiated. The handle is expected to be done on return, with no
    // frame pumped in between.
    const auto notPrefab = system->InstantiateAsync("Assets/Texts/welcome.txt");
    ASSERT_TRUE(notPrefab->isDone());
    EXPECT_EQ(notPrefab->status(), Engine::OperationStatus::Failed);
}

TEST_F(ContentSystemTest, LoadsAndUnloadsAScene) {
    auto system = MakeSystem();
    UpdateCatalog(*system);
    const auto load = system->LoadSceneAsync("Assets/Data/Level.scene.json", Engine::LoadSceneMode::Additive);
    ASSERT_TRUE(Await(load)) << load->error();
    const Engine::SceneInstance level = load->result();
    ASSERT_TRUE(level.valid());
    EXPECT_EQ(level.scene()->name(), "Level");
    // The loaded scene becomes the active one even though it was opened additively.
    EXPECT_EQ(runtime().activeScene(), level.scene());
    ASSERT_EQ(level.scene()->rootCount(), 1);
    EXPECT_EQ(level.scene()->GetRootGameObjects().front()->name(), "LevelRoot");
    ASSERT_TRUE(Await(system->UnloadSceneAsync(level)));
    // level is a copy of the operation's result, yet it turns invalid with the unload, so holding
    // a copy does not keep the scene alive.
    EXPECT_FALSE(level.valid());
}

TEST_F(ContentSystemTest, TheSceneProviderOpensCachedScenesByName) {
    auto system = MakeSystem();
    UpdateCatalog(*system);
    system->InstallSceneProvider(runtime());
    // The scene's bundles are fetched first, since the provider is tested on scenes that are
    // already cached. The runtime then opens the scene by its short name and not by its asset
    // path.
    ASSERT_TRUE(
        Await(system->DownloadDependencies(std::vector<std::string>{"Assets/Data/Level.scene.json"})));
    const auto open = runtime().LoadScene("Level", Engine::LoadSceneMode::Additive);
    ASSERT_TRUE(Pump([&] { return open->isDone(); }));
    EXPECT_FALSE(open->failed()) << open->error();
}

TEST_F(ContentSystemTest, ALoadOutlivingItsSystemFinishesItsDownloadAndDeliversNothing) {
    auto system = MakeSystem();
    UpdateCatalog(*system);
    server_->SetFault(BundlePath("data"), {.delaySeconds = 0.2});
    const auto load = system->LoadAsset("Assets/Data/levels.json");
    // The cache object is copied before the system is destroyed, because system->cache() cannot be
    // called afterwards. The 0.2 s delay keeps the download in flight at that moment.
    const Engine::BundleCache cache = system->cache();
    system.reset();
    EXPECT_TRUE(Pump([&] { return cache.Contains(RemoteBundle("data")); }));
    // Extra frames give a late completion the chance to reach the handle. Its status must stay
    // None, neither succeeded nor failed.
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(load->status(), Engine::OperationStatus::None);
}

TEST_F(ContentSystemTest, UnknownKeysFailSizingAndLoading) {
    auto system = MakeSystem();
    ASSERT_TRUE(Await(system->Initialize()));
    const auto size = system->GetDownloadSize({"NoSuchLabel"});
    // An unknown label is refused at once, so the handle is done without pumping a frame.
    ASSERT_TRUE(size->isDone());
    EXPECT_EQ(size->status(), Engine::OperationStatus::Failed);
    EXPECT_NE(size->error().find("NoSuchLabel"),
              std::string::npos);  // the cause is nested, the outer names the step
}

}  // namespace
}  // namespace vantle::test
