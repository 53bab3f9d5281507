#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestAsyncOperation.h"
#include "tests/bundles/ContentFixture.h"
#include "tests/bundles/NginxPeer.h"

namespace vantle::test {
namespace {

namespace fs = std::filesystem;

class NginxTest : public ContentFixture {
protected:
    void SetUp() override {
        if (!fs::exists(NginxPeer::kBinary)) GTEST_SKIP() << "nginx is not installed";
        ASSERT_TRUE(nginx_.Start());
    }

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
    std::ifstream in(output_ / kRemote / big.fileName(), std::ios::binary);
    std::string head(70000, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    fs::create_directories(system->cache().PartialPath(big).parent_path());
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

}  // namespace
}  // namespace vantle::test
