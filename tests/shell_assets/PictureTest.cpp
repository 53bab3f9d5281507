// Late-bound atlases and web pictures: one atlas load per tag, unconfigured tags unanswered; merged
// downloads over verified TLS from a loopback peer, the memory cache, the PNG copy, a 404.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/SpriteAtlasManager.h"
#include "engine/core/GameObject.h"
#include "engine/web/WebRequest.h"
#include "shell/assets/LoadUrlImage.h"
#include "shell/assets/SpriteAtlasLoader.h"
#include "shell/foundation/StringHelper.h"
#include "tests/peers/HttpPeer.h"
#include "tests/peers/TestCertificateAuthority.h"
#include "tests/shell_assets/AssetLoadingFixture.h"

namespace vantle::test {
namespace {

namespace fs = std::filesystem;

// The authority signs for the peer, the engine is told to accept it, and every test then asks the
// peer for the same 6 x 3 picture through the Lua function ask. Answers collect in Calls() in the
// order they arrive.
class PictureTest : public AssetLoadingFixture {
protected:
    // ca_ is declared before peer_ because the peer is built from its server files; the members
    // are destroyed in reverse, so the peer goes first.
    PictureTest() : peer_(ca_.ServerFiles()) {
        Engine::WebRequest::SetCaFile(ca_.caPath());
        peer_.ServeBody("/avatar.png", PngOf(6, 3));
        Initialize();
        ClearCalls();
        // Each answer is recorded as "tag ok width code", with "nil" for the width when there is
        // no sprite: "first true 6 0". The sprite is also kept under its tag, so that two answers
        // can be compared for identity.
        Run(R"lua(
            function ask(url, save, tag)
                CS.LoadUrlImage.Instance:LoadSprite(url, function(ok, sprite, code)
                    record(tag .. " " .. tostring(ok) .. " " .. (sprite and math.floor(sprite.texture.width) or "nil") .. " " .. code)
                    sprites = sprites or {}; sprites[tag] = sprite
                end, save, "", nil)
            end
        )lua");
    }
    // The setting does not belong to this object and would stay behind, naming this test's
    // authority to whatever runs next in the process.
    ~PictureTest() override { Engine::WebRequest::SetCaFile(""); }

    peers::TestCertificateAuthority ca_;
    peers::HttpPeer peer_;
};

TEST_F(PictureTest, RequestsForOneAddressShareOneDownloadAndTheCopyIsKept) {
    const std::string url = peer_.Url("/avatar.png?close=1");
    // Both asks run in one script with no frame between them, so the second finds the first
    // download still under way. Only the second wants a copy, and that must be enough for one to
    // be written.
    Run("url = '" + url + "'; ask(url, false, 'first'); ask(url, true, 'second')");
    EXPECT_TRUE(Logged("[LoadUrlImage] 已经在下载了" + url));
    ASSERT_TRUE(Pump([&] { return Calls().size() == 2; }));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first true 6 0", "second true 6 0"}));
    EXPECT_TRUE(Eval<bool>("return sprites.first == sprites.second"));
    EXPECT_EQ(peer_.RequestCount(), 1u);

    // The answer is read without pumping a frame: a cached picture calls back before the request
    // returns.
    Run("ask(url, false, 'third')");
    EXPECT_EQ(Calls().back(), "third true 6 0");
    EXPECT_TRUE(Logged("[LoadUrlImage] 有缓存" + url));
    EXPECT_EQ(peer_.RequestCount(), 1u);

    const std::string copy = LoadUrlImage::LocalCopyPath(url);
    EXPECT_TRUE(copy.ends_with("/cdn/URLImage/" + StringHelper::GetMD5(url) + ".png")) << copy;
    // The callbacks may run before the file is written, so its appearance is waited for.
    ASSERT_TRUE(Pump([&] { return fs::exists(copy); }));
}

TEST_F(PictureTest, NoCopyIsWrittenWhenNobodyAskedForOne) {
    // The extra query text gives this address a file name of its own, since the name is a hash of
    // the whole address.
    const std::string url = peer_.Url("/avatar.png?close=1&copy=none");
    Run("ask('" + url + "', false, 'a'); ask('" + url + "', false, 'b')");
    ASSERT_TRUE(Pump([&] { return Calls().size() == 2; }));
    // An absence can't be waited for, so ten more frames give a late write the chance to show
    // itself.
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_FALSE(fs::exists(LoadUrlImage::LocalCopyPath(url)));
}

TEST_F(PictureTest, AFailedDownloadTellsEveryWaiterItsStatusAndCachesNothing) {
    const std::string url = peer_.Url("/avatar.png?close=1&status=404");
    Run("ask('" + url + "', true, 'a'); ask('" + url + "', false, 'b')");
    ASSERT_TRUE(Pump([&] { return Calls().size() == 2; }));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a false nil 404", "b false nil 404"}));
    // The address must be free again, or the next ask would count as joining a running download.
    EXPECT_FALSE(LoadUrlImage::IsDownloading(url));
    Run("ask('" + url + "', false, 'again')");
    ASSERT_TRUE(Pump([&] { return Calls().size() == 3; }));
    EXPECT_EQ(peer_.RequestCount(), 2u);  // nothing was cached: the later request tried again
}

TEST_F(PictureTest, APlaceholderNotInTheTableLoadsNothingAndTheDownloadStillRuns) {
    const std::string url = peer_.Url("/avatar.png?close=1");
    // Both callbacks record into the same list, so the exact comparison below also proves that the
    // placeholder's callback stayed silent.
    Run("CS.LoadUrlImage.Instance:LoadSprite('" + url +
        "', function(ok) record('done ' .. tostring(ok)) end, false, 'NoSuchImage', function(s) "
        "record('placeholder') end)");
    ASSERT_TRUE(Pump([&] { return !Calls().empty(); }));
    EXPECT_EQ(Calls(), std::vector<std::string>{"done true"});
}

TEST_F(PictureTest, AnAtlasIsLoadedOnceForEveryRequestOfItsTag) {
    auto* loader = Engine::GameObject::Create("Atlases")->AddComponent<SpriteAtlasLoader>();
    auto entry = std::make_shared<SpriteAtlasAsset>();
    entry->name = "ui";
    entry->path = "Assets/UI/ui.spriteatlas";
    loader->m_spriteAtlases.push_back(entry);
    Step();  // the loader subscribes when it starts
    // Counted after the loader has started, so the difference at the end is due to the requests
    // alone.
    const int loadedBefore = content_->loadedAssetCount();
    Run(R"lua(
        for i = 1, 2 do CS.Engine.SpriteAtlasManager.GetSprite("ui", "coin", function(s) record("ui " .. tostring(s)) end) end
        CS.Engine.SpriteAtlasManager.GetSprite("nope", "coin", function(s) record("nope") end)
    )lua");
    ASSERT_TRUE(Pump([&] { return Calls().size() == 2; }));
    // Stopping at two answers would miss a late third one for "nope", hence the further frames.
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ui nil", "ui nil"}));  // the atlas has no "coin"
    ASSERT_NE(Engine::SpriteAtlasManager::Find("ui"), nullptr);
    EXPECT_EQ(loader->m_spriteAtlases.front()->atlas, Engine::SpriteAtlasManager::Find("ui"));
    EXPECT_EQ(content_->loadedAssetCount(), loadedBefore + 1);
    EXPECT_EQ(Engine::SpriteAtlasManager::Find("nope"), nullptr);
}

}  // namespace
}  // namespace vantle::test
