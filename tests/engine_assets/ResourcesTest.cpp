/*
 * Runs the resource loader against real files that the tests write into a Resources folder. A path
 * without extension and a requested type together select an asset, and the result is cached, so
 * repeated loads give the same object while it lives. The tests follow that cache through
 * unloading, folder loads and asynchronous loads. They also separate a path with nothing to load,
 * which is silent, from a corrupt file, which logs an error naming it.
 */
#include <gtest/gtest.h>

#include "engine/assets/DataAssetRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "tests/engine_assets/AudioFiles.h"
#include "tests/engine_assets/ImageFiles.h"
#include "tests/engine_assets/ResourcesFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

// The defaults differ from the values in the test documents, for example speed 1 against 2.5 and
// lives 3 against 5, so a field that was not read shows up.
class LevelConfig : public ScriptableData {
    VANTLE_TYPE(LevelConfig, "Tests.LevelConfig")

  public:
    float speed = 1;
    int lives = 3;
    std::string title;
    std::vector<std::string> waves;
    ContentRef boss;
};

// A second registered data type without fields, there to show that a data asset is not handed out
// as a different data type.
class ShopConfig : public ScriptableData {
    VANTLE_TYPE(ShopConfig, "Tests.ShopConfig")
};

class ResourcesTest : public ResourcesFixture {
  protected:
    // Types and field names must be registered before a data file is loaded, because the loader
    // finds both by the strings in the document.
    ResourcesTest() {
        DataAssetRegistry::Register<LevelConfig>()
            .Field("speed", &LevelConfig::speed)
            .Field("lives", &LevelConfig::lives)
            .Field("title", &LevelConfig::title)
            .Field("waves", &LevelConfig::waves)
            .Field("boss", &LevelConfig::boss);
        DataAssetRegistry::Register<ShopConfig>();
    }

    // The size is deliberately not square: swapped width and height would change the rect (0, 0,
    // 4, 2) and the centre (2, 1) that the tests expect.
    void WriteIcon() { WriteResource("ui/icon.png", SolidPng(4, 2, {255, 0, 0, 255})); }
};

TEST_F(ResourcesTest, EachKindLoadsByPathWithoutExtension) {
    // The file starts with the three-byte UTF-8 mark. The text is expected without it, but
    // dataSize counts the file's bytes: 3 + 5 = 8.
    WriteResource("texts/hello.txt", "\xEF\xBB\xBFhello");
    WriteResource("scripts/main.lua", "return 1");
    WriteIcon();
    WriteResource("photos/sky.jpg", SolidJpeg(8, 8, {0, 0, 255, 255}));
    WriteResource("audio/beep.wav", MakeWav({.rate = 8000, .frames = 4000}));
    WriteResource("audio/music.ogg", MakeOggVorbis(2, 44100, 44100));
    WriteResource("fonts/Sans.ttf", *ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    WriteResource("materials/dim.mat.json", R"({"shader": "UI/Default", "properties": {"_Stencil": 2}})");
    // The atlas below names this image by its resource path, without extension, so the file has to
    // exist by the time the atlas is loaded.
    WriteResource("atlases/page.png", SolidPng(32, 32, {0, 255, 0, 255}));
    WriteResource(
        "atlases/ui.atlas.json",
        R"({"tag": "hud", "texture": "atlases/page", "sprites": [{"name": "a", "rect": [0, 0, 8, 8]}]})");
    WriteResource("data/level1.asset.json",
                  R"({"type": "Tests.LevelConfig", "fields": {"speed": 2.5, "lives": 5, "title": "Forest",
                      "waves": ["slime", "bat"], "boss": {"content": "boss_01"}}})");

    const auto hello = Resources::Load<TextAsset>("texts/hello");
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->name(), "hello");
    EXPECT_EQ(hello->text(), "hello");
    EXPECT_EQ(hello->dataSize(), 8u);
    EXPECT_EQ(Resources::Load<TextAsset>("scripts/main")->text(), "return 1");

    const auto icon = Resources::Load<Texture2D>("ui/icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->name(), "icon");
    EXPECT_EQ(icon->width(), 4);
    EXPECT_EQ(Color32::FromColor(icon->GetPixel(3, 1)), Color32(255, 0, 0, 255));
    EXPECT_EQ(Resources::Load<Texture2D>("photos/sky")->height(), 8);

    const auto sprite = Resources::Load<Sprite>("ui/icon");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect(), Rect(0, 0, 4, 2));
    // Without a sidecar file the sprite covers the whole image and its pivot is the centre in
    // pixels, half of 4 by 2.
    EXPECT_EQ(sprite->pivot(), Vector2(2, 1));
    EXPECT_EQ(sprite->pixelsPerUnit(), 100);

    // 4000 frames at 8000 per second last half a second.
    EXPECT_FLOAT_EQ(Resources::Load<AudioClip>("audio/beep")->length(), 0.5f);
    EXPECT_EQ(Resources::Load<AudioClip>("audio/music")->channels(), 2);
    EXPECT_EQ(Resources::Load<Font>("fonts/Sans")->familyName(), "DejaVu Sans");
    EXPECT_EQ(Resources::Load<Material>("materials/dim")->GetFloat("_Stencil"), 2);

    const auto atlas = Resources::Load<SpriteAtlas>("atlases/ui");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->tag(), "hud");
    // The atlas must use the cached texture and not decode a second copy, hence the comparison of
    // pointers.
    EXPECT_EQ(atlas->GetSprite("a")->texture(), Resources::Load<Texture2D>("atlases/page"));

    const auto level = Resources::Load<LevelConfig>("data/level1");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->name(), "level1");
    EXPECT_EQ(level->speed, 2.5f);
    EXPECT_EQ(level->lives, 5);
    EXPECT_EQ(level->title, "Forest");
    EXPECT_EQ(level->waves, (std::vector<std::string>{"slime", "bat"}));
    EXPECT_EQ(level->boss.contentId, "boss_01");
    // Asking for the base type gives the very same object. Asking for an unrelated data type gives
    // null, and as the last check shows, that is not logged as an error.
    EXPECT_EQ(Resources::Load<ScriptableData>("data/level1"), level);
    EXPECT_EQ(Resources::Load<ShopConfig>("data/level1"), nullptr);
    EXPECT_FALSE(LoggedAnything());
}

TEST_F(ResourcesTest, SamePathGivesSameObjectAndAnImageIsTextureAndSprite) {
    WriteIcon();
    // Two files now share one path without extension, so the requested type has to decide which of
    // them answers.
    WriteResource("ui/icon.txt", "a text beside the image");
    const auto texture = Resources::Load<Texture2D>("ui/icon");
    // Doubled and trailing slashes are normalised, so both spellings reach one cache entry.
    EXPECT_EQ(Resources::Load<Texture2D>("ui//icon/"), texture);
    EXPECT_EQ(Resources::Load("ui/icon"), texture);  // untyped: the first file's main asset
    const auto sprite = Resources::Load<Sprite>("ui/icon");
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(Resources::Load<Sprite>("ui/icon"), sprite);
    EXPECT_EQ(Resources::Load<TextAsset>("ui/icon")->text(), "a text beside the image");
}

TEST_F(ResourcesTest, SidecarSetsTheSpriteOfAnImage) {
    WriteResource("ui/button.png", SolidPng(32, 16, {1, 2, 3, 255}));
    WriteResource(
        "ui/button.sprite.json",
        R"({"rect": [0, 0, 32, 16], "pivot": [0, 1], "pixelsPerUnit": 16, "border": [6, 4, 6, 4]})");
    const auto sprite = Resources::Load<Sprite>("ui/button");
    ASSERT_TRUE(sprite);
    // The sidecar gives the pivot as a fraction of the rect and the sprite reports it in pixels:
    // (0, 1) of 32 by 16 is (0, 16).
    EXPECT_EQ(sprite->pivot(), Vector2(0, 16));
    // Size is in world units, pixels divided by pixelsPerUnit: 32 / 16 = 2 and 16 / 16 = 1.
    EXPECT_EQ(sprite->size(), Vector2(2, 1));
    EXPECT_EQ(sprite->border(), (SpriteBorder{6, 4, 6, 4}));
    // The sidecar describes; it is not an asset of its own.
    EXPECT_EQ(Resources::Load<TextAsset>("ui/button.sprite"), nullptr);
}

TEST_F(ResourcesTest, UnloadAssetLetsAnUnheldAssetGo) {
    WriteIcon();
    auto loaded = Resources::Load<Texture2D>("ui/icon");
    ASSERT_TRUE(loaded);
    const int firstId = loaded->GetInstanceID();
    const Ref<Texture2D> weak = loaded.get();
    // The strong pointer has to go before the unload, since a held asset survives it. The Ref then
    // shows whether the object is really gone.
    loaded.reset();
    Resources::UnloadAsset(weak.get());
    EXPECT_FALSE(weak);
    const auto reloaded = Resources::Load<Texture2D>("ui/icon");
    // Instance ids are compared because a new object may be given the address of the old one.
    EXPECT_NE(reloaded->GetInstanceID(), firstId);
}

TEST_F(ResourcesTest, AHeldAssetOutlivesUnloadAndIsStillTheOneLoaded) {
    WriteIcon();
    const auto held = Resources::Load<Texture2D>("ui/icon");
    // Unloading does not take an asset from its holder, and the loader still has to find that same
    // object afterwards. Otherwise two textures would exist for one path.
    Resources::UnloadAsset(held.get());
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(held->isAlive());
    EXPECT_EQ(Resources::Load<Texture2D>("ui/icon"), held);
}

TEST_F(ResourcesTest, UnloadUnusedAssetsFollowsWhatAssetsHold) {
    WriteIcon();
    WriteResource("texts/kept.txt", "kept");
    const auto kept = Resources::Load<TextAsset>("texts/kept");
    // These Refs watch without owning. Between here and the next load, the loader's own hold is
    // what keeps both assets alive.
    Ref<Sprite> sprite = Resources::Load<Sprite>("ui/icon").get();
    Ref<Texture2D> texture = Resources::Load<Texture2D>("ui/icon").get();

    // The cached sprite holds the texture: neither goes while the sprite is held.
    std::shared_ptr<Sprite> holder = Resources::Load<Sprite>("ui/icon");
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(texture);
    EXPECT_TRUE(sprite);

    // Released, the sprite goes and then the texture it was the last to hold.
    holder.reset();
    auto operation = Resources::UnloadUnusedAssets();
    // The operation is already finished when it is returned, so the results can be checked without
    // running a frame.
    EXPECT_TRUE(operation->isDone());
    EXPECT_FALSE(sprite);
    EXPECT_FALSE(texture);
    EXPECT_TRUE(kept->isAlive());
    EXPECT_EQ(Resources::Load<TextAsset>("texts/kept"), kept);
}

TEST_F(ResourcesTest, UnloadAssetRefusesPrefabs) {
    WriteResource("prefabs/box.prefab.json", R"({"objects": [{"id": 1, "name": "Box"}]})");
    const auto prefab = Resources::Load<GameObject>("prefabs/box");
    // The refusal is a log message, not an exception, and the prefab stays cached.
    Resources::UnloadAsset(prefab.get());
    EXPECT_TRUE(Logged("UnloadAsset may only be used on individual assets"));
    EXPECT_EQ(Resources::Load<GameObject>("prefabs/box"), prefab);
}

TEST_F(ResourcesTest, MissingPathsGiveNullAndLogNothing) {
    WriteIcon();
    // This file really exists one level above Resources. A loader that followed the dots in
    // "../outside" would find it, so the null below proves that the path was refused.
    WriteFile("outside.txt", "beside Resources, not in it");
    EXPECT_EQ(Resources::Load("nothing/here"), nullptr);
    EXPECT_EQ(Resources::Load(""), nullptr);
    EXPECT_EQ(Resources::Load("ui"), nullptr);           // a folder
    EXPECT_EQ(Resources::Load("ui/icon.png"), nullptr);  // paths have no extension
    EXPECT_EQ(Resources::Load<AudioClip>("ui/icon"), nullptr);
    EXPECT_EQ(Resources::Load<Component>("ui/icon"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("../outside"), nullptr);
    // This path would end up inside Resources again, yet it is refused as well: dot-dot parts are
    // not resolved.
    EXPECT_EQ(Resources::Load<Texture2D>("ui/../ui/icon"), nullptr);
    EXPECT_TRUE(Resources::LoadAll("..").empty());
    EXPECT_FALSE(LoggedAnything());
}

TEST_F(ResourcesTest, CorruptFilesGiveNullAndAnErrorNamingTheFile) {
    WriteIcon();
    // The loader is stored as a function returning the base Object, so cases that load different
    // asset types fit into one table.
    struct Case {
        const char* file;
        std::string content;
        std::function<std::shared_ptr<Object>()> load;
        const char* reason;
    };
    // The files fail at different depths. The first image has a valid PNG signature and breaks in
    // the decoder, while the photo already fails the signature check. The sound needs its length
    // of 16 because of its zero bytes, and it stops right after the "fmt " id, before a chunk
    // size.
    const Case cases[] = {
        {"bad/image.png", "\x89PNG\r\n\x1A\n not really",
         [] { return Resources::Load<Texture2D>("bad/image"); }, "cannot decode image"},
        {"bad/photo.jpg", "plain text", [] { return Resources::Load<Sprite>("bad/photo"); },
         "not a PNG or JPEG"},
        {"bad/beep.wav", std::string("RIFF\x10\0\0\0WAVEfmt ", 16),
         [] { return Resources::Load<AudioClip>("bad/beep"); }, "no \"fmt \" chunk"},
        {"bad/font.ttf", "this is not a font file", [] { return Resources::Load<Font>("bad/font"); },
         "not a TrueType"},
        {"bad/dim.mat.json", R"({"shader": "Nope"})", [] { return Resources::Load<Material>("bad/dim"); },
         "not registered"},
        {"bad/hud.atlas.json", R"({"texture": "bad/none", "sprites": [{"name": "a"}]})",
         [] { return Resources::Load<SpriteAtlas>("bad/hud"); }, "texture \"bad/none\" not found"},
        {"bad/two.prefab.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})",
         [] { return Resources::Load<GameObject>("bad/two"); }, "one root object, this one has 2"},
        {"bad/level.asset.json", R"({"type": "Tests.LevelConfig", "fields": {"lives": "many"}})",
         [] { return Resources::Load<LevelConfig>("bad/level"); }, "expected an integer"},
        {"bad/other.asset.json", R"({"type": "Tests.Unknown"})", [] { return Resources::Load("bad/other"); },
         "\"Tests.Unknown\" is not registered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Clearing the log makes the count of one error below apply to this case alone.
        log_.clear();
        WriteResource(c.file, c.content);
        EXPECT_EQ(c.load(), nullptr);
        const auto errors = LinesOfType(LogType::Error);
        // This has to be an ASSERT, because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].message.find(std::string("[Resources] Cannot load Resources/") + c.file),
                  std::string::npos)
            << errors[0].message;
        EXPECT_NE(errors[0].message.find(c.reason), std::string::npos) << errors[0].message;
    }
}

TEST_F(ResourcesTest, ABadSidecarSpoilsTheSpriteButNotTheTexture) {
    WriteResource("ui/tile.png", SolidPng(8, 8, {9, 9, 9, 255}));
    // The rect starts at 4 and is 8 wide, so it would end at 12 in a texture of 8.
    WriteResource("ui/tile.sprite.json", R"({"rect": [4, 4, 8, 8]})");
    EXPECT_EQ(Resources::Load<Sprite>("ui/tile"), nullptr);
    EXPECT_TRUE(
        Logged("Resources/ui/tile.png: tile.sprite.json: rect (4, 4, 8, 8) does not fit the 8x8 texture"));
    // The texture does not depend on the sidecar, so it loads even after the sprite of the same
    // image has failed.
    EXPECT_TRUE(Resources::Load<Texture2D>("ui/tile"));
}

TEST_F(ResourcesTest, LoadAllGivesTheFolderInPathOrderAndSkipsCorruptFiles) {
    // The files are written out of order so that the sorted result is not just the order of
    // creation. The folder uix shares its first letters with ui and must not be matched by a plain
    // prefix comparison.
    WriteResource("ui/b.png", SolidPng(1, 1, {}));
    WriteResource("ui/a.png", SolidPng(2, 2, {}));
    WriteResource("ui/icons/c.png", SolidPng(3, 3, {}));
    WriteResource("ui/broken.png", "junk");
    WriteResource("ui/readme.txt", "not an image");
    WriteResource("uix/d.png", SolidPng(4, 4, {}));

    std::vector<std::string> names;
    for (const auto& texture : Resources::LoadAll<Texture2D>("ui")) names.push_back(texture->name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(Logged("Cannot load Resources/ui/broken.png"));

    EXPECT_EQ(Resources::LoadAll<Sprite>("ui").size(), 3u);
    // The empty path stands for the whole Resources folder here, although Load with an empty path
    // gives null. The readme is the one text file in it.
    EXPECT_EQ(Resources::LoadAll<TextAsset>("").size(), 1u);
    EXPECT_EQ(Resources::LoadAll<Texture2D>("ui/a").size(), 1u);  // a path that names a file
    // Untyped: every product, an image as texture and sprite.
    EXPECT_EQ(Resources::LoadAll("ui/icons").size(), 2u);
}

TEST_F(ResourcesTest, AsyncLoadsCompleteInALaterFrameWithTheCachedObject) {
    WriteIcon();
    Step();
    const int askedIn = Time::frameCount();
    auto request = Resources::LoadAsync<Texture2D>("ui/icon");
    int doneIn = -1;
    // The callback notes the frame in which the request completes. Comparing it with the frame of
    // the request shows that completion did not happen inside LoadAsync.
    request->completed().Add([&](AsyncOperation&) { doneIn = Time::frameCount(); });
    EXPECT_FALSE(request->isDone());
    ASSERT_TRUE(RunUntilDone(*request));
    EXPECT_GT(doneIn, askedIn);
    EXPECT_FALSE(request->failed());
    EXPECT_EQ(request->asset<Texture2D>(), Resources::Load<Texture2D>("ui/icon"));
    // The request was made for a texture, so it does not offer the sprite of the same image.
    EXPECT_EQ(request->asset<Sprite>(), nullptr);

    // The image is already in memory by now, but the request still does not complete at once.
    // Callers can thus add their callback after the call in both situations.
    auto cached = Resources::LoadAsync<Sprite>("ui/icon");
    EXPECT_FALSE(cached->isDone());
    ASSERT_TRUE(RunUntilDone(*cached));
    EXPECT_EQ(cached->asset<Sprite>()->texture(), request->asset<Texture2D>());
}

TEST_F(ResourcesTest, AsyncLoadsOfMissingOrCorruptFilesEndWithoutAnAsset) {
    WriteResource("bad/image.png", "junk");
    auto missing = Resources::LoadAsync("nothing/here");
    auto corrupt = Resources::LoadAsync<Texture2D>("bad/image");
    ASSERT_TRUE(RunUntilDone(*missing));
    ASSERT_TRUE(RunUntilDone(*corrupt));
    EXPECT_EQ(missing->asset(), nullptr);
    // A missing file is not a failure: the request ends with a null asset and failed() stays
    // false. Callers need failed() to tell it from a corrupt file.
    EXPECT_FALSE(missing->failed());
    EXPECT_EQ(corrupt->asset(), nullptr);
    EXPECT_TRUE(corrupt->failed());
    EXPECT_NE(corrupt->error().find("Resources/bad/image.png"), std::string::npos);
    // Both requests have ended, and just the corrupt one has logged an error.
    EXPECT_EQ(LinesOfType(LogType::Error).size(), 1u);
}

// A field the type does not know costs one warning and leaves the rest of the document in force,
// so data files with extra fields still load.
TEST_F(ResourcesTest, DataAssetsSkipUnknownFieldsWithAWarning) {
    WriteResource("data/old.asset.json",
                  R"({"type": "Tests.LevelConfig", "fields": {"lives": 9, "retired": true}})");
    const auto level = Resources::Load<LevelConfig>("data/old");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->lives, 9);
    EXPECT_TRUE(Logged("Tests.LevelConfig has no field \"retired\""));
    EXPECT_EQ(LinesOfType(LogType::Warning).size(), 1u);
}

}  // namespace
}  // namespace vantle::test
