#include <gtest/gtest.h>

#include <filesystem>

#include "engine/bundles/ContentSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIComponents.h"
#include "shell/boot/ApplicationManager.h"
#include "shell/boot/BootServices.h"
#include "shell/net/NetLibManager.h"
#include "shell/sdk/AndroidHost.h"
#include "shell/sdk/DeviceProfile.h"
#include "shell/sdk/PlatformInterface.h"
#include "shell/startup/ProjectConfig.h"
#include "tests/boot/BootPackage.h"
#include "tests/content/MirrorFixture.h"

namespace vantle::test {
namespace {

// The real boot routine with the boot scene's network and content managers against three
// loopback mirrors that hold the gray folder kRemote, on the process's content system as the
// player has it. The content manager starts as in a fresh process: its server lists are empty
// until the boot gives them to it.
class BootGrayReleaseTest : public MirrorFixture {
protected:
    BootGrayReleaseTest()
        : content_(Engine::ContentSettings::ForFolders(packageDir_, dataDir_, ProjectConfig::CLIENT_INPACK_VERSION())) {
        content_.MakeCurrent();
        content_.InstallSceneProvider(runtime());
        // The demo's device, whose manifest switches the log on.
        AndroidHost::Install(DeviceProfile::Load(std::filesystem::path(VANTLE_DEMO_PACKAGE) / "device.json"), dataDir_);
        Engine::UIComponents::Register();
        UseDemoBootPackage(packageDir_);
        Engine::Object::DestroyImmediate(manager_->gameObject());
        AddressableManager::ResetForTests();
        manager_ = Engine::GameObject::Create("AddressableManager")->AddComponent<AddressableManager>();
        Engine::GameObject::Create("NetLibManager")->AddComponent<NetLibManager>();
    }
    ~BootGrayReleaseTest() override {
        BootServices::ResetForTests();
        AndroidHost::ResetForTests();
        NimboSDK::PlatformInterface::SetInstance(nullptr);  // it keeps the log switch it read once
        StopEngine();
        AddressableManager::ResetForTests();
    }

    Engine::ContentSystem content_;
};

TEST_F(BootGrayReleaseTest, AFirstBootThatRemembersAGrayFolderProbesItOnTheMirrorsAndKeepsIt) {
    ASSERT_TRUE(AddressableManager::onlineHotfixUrls.empty());
    ProjectConfig::SetREMOTE_HOTFIX_FOLDER(kRemote);
    auto* boot = Engine::GameObject::Create("ApplicationManager")->AddComponent<ApplicationManager>();
    boot->_initScene = Engine::ContentRef{"init-scene"};

    const std::string chosen = "[GrayRelease]CheckRemoteHotfixFolder finally use folder : ";
    ASSERT_TRUE(Pump([&] { return Logged(chosen); }));
    EXPECT_TRUE(Logged("[GrayRelease]The remote hotfix folder [" + std::string(kRemote) + "] exist，use it!"));
    EXPECT_TRUE(Logged(chosen + kRemote));
    EXPECT_EQ(ProjectConfig::REMOTE_HOTFIX_FOLDER(), kRemote);
    EXPECT_EQ(Asked(0, "/hotfix/" + std::string(kRemote)).size(), 1u);

    // The content update then comes from the gray folder.
    ASSERT_TRUE(Pump([&] { return Logged("[Addressable]Hotfix download finish"); }));
    EXPECT_FALSE(boot->bHotfixError);
    EXPECT_GT(AskedEverywhere(RemotePath("catalog_")), 0);
}

}  // namespace
}  // namespace vantle::test
