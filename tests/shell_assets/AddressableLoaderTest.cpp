// The asset loader as the scripts drive it: keys, the loading checks, data texts, tracked pictures,
// the releasable sweep, Lua errors in callbacks and inline pictures.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "shell/assets/AddressableLoader.h"
#include "shell/assets/Crypt.h"
#include "shell/foundation/Base64.h"
#include "tests/shell_assets/AssetLoadingFixture.h"

namespace vantle::test {
namespace {

// A Lua component that records its life cycle. Awake also records whether the object already has a
// parent, which shows if it was woken too early.
const char* const kBanner = R"lua(
local Banner = {}
function Banner:Awake() record("Banner Awake " .. tostring(self.gameObject.transform.parent ~= nil)) end
function Banner:OnDestroy() record("Banner OnDestroy") end
function Banner:ReinitFromPool() record("Banner ReinitFromPool") end
return Banner
)lua";

class AddressableLoaderTest : public AssetLoadingFixture {
protected:
    AddressableLoaderTest() {
        // The script is added before Initialize(). ClearCalls() then drops whatever the start
        // recorded, so each test counts its calls from zero. The Lua names V, Q, Loader and parent
        // set up below are globals that the tests use.
        AddScript("Banner", kBanner);
        Initialize();
        ClearCalls();
        Run(R"lua(
            V = CS.Engine.Vector3
            Q = CS.Engine.Quaternion.identity
            Loader = CS.AddressableLoader
            parent = CS.Engine.GameObject("Parent").transform
        )lua");
    }

    // Compares the whole message, not a part of it, so the expected text must be exact.
    bool Warned(const std::string& text) const {
        for (const auto& line : LinesOfType(Engine::LogType::Warning))
            if (line.message == text) return true;
        return false;
    }
};

TEST_F(AddressableLoaderTest, KeysWithoutAssetsArePrefixedAndInstancesWakeInTheirParent) {
    // "Art/Shop/Banner.prefab" is looked up as "Assets/Art/Shop/Banner.prefab", while a key that
    // already starts with Assets/ is not prefixed twice. An empty reference counts as none, just
    // like nil. A missing prefab still calls back, with nil.
    Run(R"lua(
        Loader.LoadPrefab("Art/Shop/Banner.prefab", nil, parent, V(1, 2, 3), Q, function(go) banner = go end)
        Loader.LoadPrefab("Assets/Art/Plain.prefab", "", parent, V(0, 0, 0), Q, function(go) plain = go end, false)
        Loader.LoadPrefab("Art/Missing.prefab", nil, parent, V(0, 0, 0), Q, function(go) record("missing " .. tostring(go)) end)
    )lua");
    Step();
    EXPECT_EQ(Eval<std::string>("return banner.name"), "Banner(Clone)");
    EXPECT_EQ(Eval<std::string>("return plain.name"), "Plain(Clone)");
    EXPECT_TRUE(Eval<bool>("return banner.transform.parent == parent and plain.transform.parent == parent"));
    EXPECT_TRUE(Eval<bool>("return banner.activeInHierarchy"));
    EXPECT_EQ(Eval<double>("return banner.transform.localPosition.y"), 2.0);
    // The Lua component woke up only once it stood under its real parent.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Banner Awake true", "missing nil"}));
    // The missing prefab adds nothing to either count. The false passed for the second prefab does
    // not keep it out of the releasable ones.
    EXPECT_EQ(content_->instanceCount(), 2);
    EXPECT_EQ(AddressableLoader::releasableCount(), 2);
    EXPECT_EQ(Eval<int>("return Loader.assetLoadingCount"), 0);
}

TEST_F(AddressableLoaderTest, AContentReferenceIsTriedFirst) {
    // The key names an asset that does not exist, so a result called Plain(Clone) can only have
    // come from the reference.
    Run("Loader.LoadPrefab('Art/Missing.prefab', '" + ContentIdOf("Assets/Art/Plain.prefab") +
        "', parent, V(0, 0, 0), Q, function(go) record(go.name) end)");
    Step();
    EXPECT_EQ(Calls(), std::vector<std::string>{"Plain(Clone)"});
    EXPECT_TRUE(
        Logged("Addressable LoadPrefab Art/Missing.prefab, " + ContentIdOf("Assets/Art/Plain.prefab")));
}

TEST_F(AddressableLoaderTest, ASpriteLoadedDuringASceneLoadWarnsAndStillArrives) {
    // The flag is read in the same chunk as the load, before a step can finish the scene.
    Run("Loader.LoadScene('" + ContentIdOf("Assets/Scenes/Level.scene.json") +
        R"lua(', CS.Engine.LoadSceneMode.Additive, function(scene) record("scene " .. scene.name) end)
        inScene = Loader.isLoadingScene
        Loader.LoadSprite("Assets/Art/coin.png", nil, function(sprite) record("sprite " .. sprite.texture.width) end)
    )lua");
    EXPECT_TRUE(Eval<bool>("return inScene"));
    EXPECT_TRUE(Warned("Loading Assets/Art/coin.png while loading scene"));
    ASSERT_TRUE(Pump([&] { return Calls().size() == 2; }));
    // The sprite was asked for second but arrives first: it needs no wait, and the scene load
    // under way only brings a warning.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"sprite 8", "scene Level"}));
    EXPECT_FALSE(Eval<bool>("return Loader.isLoadingScene"));

    // Unloading a name that was never loaded still runs its callback, so a script waiting for it
    // does not hang.
    Run(R"lua(
        Loader.UnloadScene("Never", function(name) record("unloaded " .. name) end)
        Loader.UnloadScene("Level", function(name) record("unloaded " .. name) end)
    )lua");
    ASSERT_TRUE(Pump([&] { return Calls().size() == 4; }));
    EXPECT_EQ(Calls()[2], "unloaded Never");
    EXPECT_EQ(Calls()[3], "unloaded Level");
    EXPECT_TRUE(AddressableLoader::loadedScenes().empty());
    // Either answer will do, no scene at all or a handle that is no longer valid.
    EXPECT_TRUE(Eval<bool>(
        "local s = CS.Engine.SceneManager.GetSceneByName('Level'); return s == nil or not s:IsValid()"));
}

// A scene unloaded by another way is no longer the loader's: unloading by name reaches the live
// instance loaded after it, not the gone one.
TEST_F(AddressableLoaderTest, UnloadingByNameReachesTheLiveInstanceNotAGoneOne) {
    const std::string load = "Loader.LoadScene('" + ContentIdOf("Assets/Scenes/Level.scene.json") +
                             "', CS.Engine.LoadSceneMode.Additive, function(scene) record('loaded') end)";
    Run(load);
    ASSERT_TRUE(Pump([&] { return Calls().size() == 1; }));
    // Unloads through the content system directly, so the loader is not told that its scene has
    // gone.
    const auto gone = content_->UnloadSceneAsync(AddressableLoader::loadedScenes().front());
    ASSERT_TRUE(Pump([&] { return gone->isDone(); }));
    Run(load);
    ASSERT_TRUE(Pump([&] { return Calls().size() == 2; }));
    // Two loads but one entry: the gone scene has been dropped from the list, leaving only the
    // live one for the unload by name to find.
    EXPECT_EQ(AddressableLoader::loadedScenes().size(), 1u);

    Run("Loader.UnloadScene('Level', function(name) record('unloaded ' .. name) end)");
    ASSERT_TRUE(Pump([&] { return Calls().size() == 3; }));
    EXPECT_TRUE(AddressableLoader::loadedScenes().empty());
    EXPECT_TRUE(Eval<bool>(
        "local s = CS.Engine.SceneManager.GetSceneByName('Level'); return s == nil or not s:IsValid()"));
}

TEST_F(AddressableLoaderTest, ASceneThatCannotLoadIsReportedWithTheContentSystemsReason) {
    // The callback runs even though the load fails. The reason goes to the error log, and no entry
    // is left among the loaded scenes.
    Run("Loader.LoadScene('no-such-scene', CS.Engine.LoadSceneMode.Additive, function(scene) record('done') end)");
    ASSERT_TRUE(Pump([&] { return Calls().size() == 1; }));
    const auto errors = LinesOfType(Engine::LogType::Error);
    ASSERT_FALSE(errors.empty());
    // rfind with position 0 matches only at the start, so 0 means that the message begins with
    // this text.
    EXPECT_EQ(errors.back().message.rfind("[Addressable] LoadScene no-such-scene failed: ", 0), 0u) << errors.back().message;
    EXPECT_NE(errors.back().message.find("No location for key \"no-such-scene\""), std::string::npos);
    EXPECT_TRUE(AddressableLoader::loadedScenes().empty());
}

// A load that needs no wait is delivered before the call returns, no longer counted; one whose
// reference waits for a download stays counted, and when the reference then gives nothing the
// key is loaded in its place.
TEST_F(AddressableLoaderTest, ALoadedAssetArrivesAtOnceAndAWaitingReferenceFallsBackToTheKey) {
    // The place of "cached" between "before" and "after" proves that the callback ran inside the
    // call. Its 0 shows that the load had already left the count by then.
    Run(R"lua(
        Loader.LoadSprite("Assets/Art/coin.png", nil, function(s) held = s end)
        record("before")
        Loader.LoadSprite("Assets/Art/coin.png", nil, function(s) record("cached " .. s.texture.width .. " " .. Loader.assetLoadingCount) end)
        record("after")
    )lua");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"before", "cached 8 0", "after"}));

    ClearCalls();
    // The reference points at a remote picture, so the load first waits and is counted as 1. A
    // picture gives no text, so the loader then turns to the key, and the count is 0 when the text
    // arrives.
    Run("Loader.LoadText('Data/plain.bytes', '" + ContentIdOf("Assets/Remote/far.png") +
        R"lua(', function(text) record("text " .. tostring(#text > 0) .. " " .. Loader.assetLoadingCount) end)
        waiting = Loader.assetLoadingCount
    )lua");
    EXPECT_EQ(Eval<int>("return waiting"), 1);
    ASSERT_TRUE(Pump([&] { return Calls().size() == 1; }));
    EXPECT_EQ(Calls(), std::vector<std::string>{"text true 0"});
}

TEST_F(AddressableLoaderTest, ASceneLoadWhileAssetsDownloadWarnsAndLoadsTheScene) {
    // Both requests name the same picture, yet each is counted and each gets its own callback,
    // hence 2 in flight.
    Run(R"lua(
        for i = 1, 2 do Loader.LoadSprite("Assets/Remote/far.png", nil, function(s) record("far " .. s.texture.width) end) end
        inFlight = Loader.assetLoadingCount
    )lua");
    Run("Loader.LoadScene('" + ContentIdOf("Assets/Scenes/Level.scene.json") +
        "', CS.Engine.LoadSceneMode.Additive, function(scene) record('scene ' .. scene.name) end)");
    EXPECT_EQ(Eval<int>("return inFlight"), 2);
    EXPECT_TRUE(Warned("Loading scene while loading assets"));
    ASSERT_TRUE(Pump([&] { return Calls().size() == 3; }));
    const auto calls = Calls();
    // Counted rather than compared as a list, because the order of the downloads and the scene is
    // not fixed.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "far 4"), 2);
    EXPECT_EQ(Eval<int>("return Loader.assetLoadingCount"), 0);
}

TEST_F(AddressableLoaderTest, DataTextsAreDecipheredOnlyUnderAssetsData) {
    // CryptBytes works in place, so it is given a copy and kDataJson stays readable for the
    // comparison.
    std::string enciphered = kDataJson;
    Crypt::CryptBytes(enciphered);
    // The folder decides after the prefix is added: "Data/monster.bytes" becomes a key under
    // Assets/Data and is deciphered, while the file under Assets/Other is handed over still
    // enciphered.
    const struct {
        const char* key;
        std::string text;
    } cases[] = {{"Data/monster.bytes", kDataJson},
                 {"Assets/Other/monster.bytes", enciphered},
                 {"Assets/Data/plain.bytes", kDataJson}};
    for (const auto& c : cases) {
        ClearCalls();
        Run(std::string("Loader.LoadText('") + c.key + "', nil, function(text) record(text) end)");
        Step();
        EXPECT_EQ(Calls(), std::vector<std::string>{c.text}) << c.key;
    }
}

TEST_F(AddressableLoaderTest, TrackSpriteReleasesTheReplacedPictureOnceAndTheSweepTheRest) {
    // Taken as a baseline, since other assets may already be loaded; the checks below look only at
    // the difference.
    const int before = content_->loadedAssetCount();
    Engine::GameObject::Create("Avatar")->AddComponent<Engine::Image>();
    // TrackSprite can follow each load directly because the sprite is set before LoadSprite
    // returns. The first call notes the coin; the second finds the gem in its place and releases
    // the coin. A nil image is ignored.
    Run(R"lua(
        image = CS.Engine.GameObject.Find("Avatar"):GetComponent(typeof(CS.Engine.Image))
        Loader.LoadSprite("Assets/Art/coin.png", nil, function(s) image.sprite = s end)
        Loader.TrackSprite(image)
        Loader.LoadSprite("Assets/Art/gem.png", nil, function(s) image.sprite = s end)
        Loader.TrackSprite(image)
        Loader.TrackSprite(nil)
    )lua");
    EXPECT_EQ(content_->loadedAssetCount(), before + 1);  // the coin went back, the gem is shown
    // Tracking is kept per image, so two calls for the same one leave a single entry.
    EXPECT_EQ(AddressableLoader::trackedImageCount(), 1);
    Run("CS.Engine.Object.Destroy(image.gameObject)");
    // The step lets the image really go before the sweep, which then finds its owner dead and
    // releases the gem as well.
    Step();
    Run("Loader.ClearSprites()");
    EXPECT_EQ(content_->loadedAssetCount(), before);
    EXPECT_EQ(AddressableLoader::trackedImageCount(), 0);
}

TEST_F(AddressableLoaderTest, TheReleasableSweepReleasesDeadInstancesAndKeepsLivingOnes) {
    // Two instances of one prefab, so the sweep has to tell them apart by whether each object
    // still lives, not by key.
    Run(R"lua(
        Loader.LoadPrefab("Art/Plain.prefab", nil, parent, V(0, 0, 0), Q, function(go) dead = go end)
        Loader.LoadPrefab("Art/Plain.prefab", nil, parent, V(0, 0, 0), Q, function(go) living = go end)
    )lua");
    Step();
    Run("CS.Engine.Object.Destroy(dead)");
    Step();
    EXPECT_EQ(content_->instanceCount(), 2);  // the scene destroyed it; the prefab is still held
    Run("Loader.ClearReleasableGameObjects()");
    // From 2 to 1: the destroyed instance is released and the living one stays both instantiated
    // and releasable.
    EXPECT_EQ(content_->instanceCount(), 1);
    EXPECT_EQ(AddressableLoader::releasableCount(), 1);
    // Destroy works on any object. For the loader's own instance it also gives the prefab back and
    // takes it off the list; the stranger was never counted, so it is only destroyed.
    Run("Loader.Destroy(living); stranger = CS.Engine.GameObject('Stranger'); Loader.Destroy(stranger)");
    Step();
    EXPECT_EQ(content_->instanceCount(), 0);
    EXPECT_EQ(AddressableLoader::releasableCount(), 0);
    EXPECT_TRUE(Eval<bool>("return IsNull(living) and IsNull(stranger)"));
}

TEST_F(AddressableLoaderTest, ALuaErrorInACallbackIsOneLuaExceptionLine) {
    // The earlier errors are counted first, so the test can demand exactly one new line.
    const auto errorsBefore = LinesOfType(Engine::LogType::Error).size();
    Run(R"lua(Loader.LoadSprite("Assets/Art/coin.png", nil, function(s) error("boom") end))lua");
    Step();
    const auto errors = LinesOfType(Engine::LogType::Error);
    ASSERT_EQ(errors.size(), errorsBefore + 1);
    EXPECT_TRUE(errors.back().message.starts_with("LuaException: ")) << errors.back().message;
    EXPECT_NE(errors.back().message.find("boom"), std::string::npos);
    // A callback that throws must not leave its load counted, or later scene loads would warn
    // about assets still loading.
    EXPECT_EQ(Eval<int>("return Loader.assetLoadingCount"), 0);
}

TEST_F(AddressableLoaderTest, AnInlinePictureIsTheDataUrlPayload) {
    // The part before the comma is the header and the rest is the picture, here 3 wide and 5 high.
    // The pivot is in pixels and centred, so its x is 3 / 2 = 1.5.
    Run("url = 'data:image/png;base64," + Base64::Encode(PngOf(3, 5)) + "'");
    EXPECT_EQ(Eval<int>("return Loader.LoadSpriteByBase64(url).height"), 5);
    EXPECT_EQ(Eval<double>("return Loader.LoadSpriteByBase64(url).pivot.x"), 1.5);
    // pcall returns false when the function raises an error, and the extra parentheses keep only
    // that first value. The first text has no comma to split at; the second has one, but what
    // follows is not accepted as a picture.
    EXPECT_FALSE(Eval<bool>("return (pcall(Loader.LoadSpriteByBase64, 'no comma here'))"));
    EXPECT_FALSE(Eval<bool>("return (pcall(Loader.LoadSpriteByBase64, 'data:,bm90IGEgcGljdHVyZQ=='))"));
}

}  // namespace
}  // namespace vantle::test
