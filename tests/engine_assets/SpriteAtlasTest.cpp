/*
 * Checks how a sprite atlas is built from a JSON document and how sprites are then looked up in
 * it. Documents are parsed through a fixture helper whose loader resolves texture paths against an
 * in-memory map, so no image file is read. One test follows a good document through to the names,
 * rects and pivots of its sprites, and one feeds in broken documents and matches the exception
 * text. The last calls the sprite factory directly, where a bad argument gives null and a logged
 * error instead of an exception.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/assets/AssetFormatError.h"
#include "engine/assets/SpriteAtlas.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {
namespace {

using Engine::Rect;
using Engine::Sprite;
using Engine::SpriteAtlas;
using Engine::Texture2D;
using Engine::Vector2;

class SpriteAtlasTest : public EngineFixture {
  protected:
    SpriteAtlasTest() { StartEngine(); }

    std::shared_ptr<SpriteAtlas> Parse(std::string_view json) {
        // An unknown path yields null instead of throwing, so the missing texture cases test the
        // atlas's own error. Known paths hand back the stored pointer, which lets tests compare
        // textures by identity.
        return SpriteAtlas::FromJson(json, "ui", [this](std::string_view path) -> std::shared_ptr<Texture2D> {
            auto it = textures_.find(std::string(path));
            return it == textures_.end() ? nullptr : it->second;
        });
    }

    std::map<std::string, std::shared_ptr<Texture2D>> textures_ = {
        {"atlas/page0", std::make_shared<Texture2D>(64, 32)},
        {"atlas/page1", std::make_shared<Texture2D>(16, 16)}};
};

// Coin sets its own rect, pivot and border, gem leaves out pivot and border, and star leaves out
// the rect and overrides the atlas-wide texture.
constexpr const char* kAtlas = R"({"tag": "ui", "texture": "atlas/page0", "sprites": [
    {"name": "coin", "rect": [0, 0, 32, 32], "pivot": [0.5, 0], "border": [4, 4, 4, 4]},
    {"name": "gem", "rect": [32, 16, 16, 16], "pixelsPerUnit": 32},
    {"name": "star", "texture": "atlas/page1"}]})";

TEST_F(SpriteAtlasTest, LookupsGiveNewSpritesOfTheNamedEntry) {
    const auto atlas = Parse(kAtlas);
    EXPECT_EQ(atlas->tag(), "ui");
    EXPECT_EQ(atlas->spriteCount(), 3);

    const auto coin = atlas->GetSprite("coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->name(), "coin(Clone)");
    EXPECT_EQ(coin->texture(), textures_["atlas/page0"]);
    EXPECT_EQ(coin->rect(), Rect(0, 0, 32, 32));
    // The document gives the pivot as a fraction of the rect, the sprite reports it in pixels: 0.5
    // * 32 = 16.
    EXPECT_EQ(coin->pivot(), Vector2(16, 0));
    EXPECT_EQ(coin->border().left, 4);

    const auto again = atlas->GetSprite("coin");
    // The first sprite is still held here, so a differing pointer proves a new object and not
    // reused memory.
    EXPECT_NE(again, coin);
    EXPECT_NE(again->GetInstanceID(), coin->GetInstanceID());

    const auto gem = atlas->GetSprite("gem");
    EXPECT_EQ(gem->pixelsPerUnit(), 32);
    // Size is in world units: 16 pixels at 32 pixels per unit is 0.5.
    EXPECT_EQ(gem->size(), Vector2(0.5f, 0.5f));
    const auto star = atlas->GetSprite("star");
    EXPECT_EQ(star->texture(), textures_["atlas/page1"]);
    // With no rect in its entry a sprite covers the whole texture.
    EXPECT_EQ(star->rect(), Rect(0, 0, 16, 16));

    // Lookup is case-sensitive and goes by the entry's name, not by the suffixed name of the
    // returned copy.
    EXPECT_EQ(atlas->GetSprite("Coin"), nullptr);
    EXPECT_EQ(atlas->GetSprite("coin(Clone)"), nullptr);
    std::vector<std::string> names;
    for (const auto& sprite : atlas->GetSprites()) names.push_back(sprite->name());
    EXPECT_EQ(names, (std::vector<std::string>{"coin(Clone)", "gem(Clone)", "star(Clone)"}));
}

TEST_F(SpriteAtlasTest, BadAtlasDocumentsAreRefusedNamingTheSprite) {
    // Each pair holds a document and a fragment its message must contain. The rect fails on width
    // alone, as 8 + 9 = 17 exceeds 16 while 8 + 8 just fits. The first and third border values add
    // up to 17, again one more than the 16 pixels available.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"tag": "ui"})", "\"sprites\" is missing"},
        {R"({"texture": "atlas/page0", "sprites": [{"name": "a"}, {"name": "a"}]})",
         "sprite \"a\": is listed twice"},
        {R"({"texture": "atlas/page0", "sprites": [{"rect": [0, 0, 1, 1]}]})", "has no \"name\""},
        {R"({"texture": "atlas/none", "sprites": [{"name": "a"}]})",
         "sprite \"a\": texture \"atlas/none\" not found"},
        {R"({"sprites": [{"name": "a"}]})", "sprite \"a\": texture \"\" not found"},
        {R"({"texture": "atlas/page1", "sprites": [{"name": "a", "rect": [8, 8, 9, 8]}]})",
         "does not fit the 16x16 texture"},
        {R"({"texture": "atlas/page1", "sprites": [{"name": "a", "rect": [0, 0, 4]}]})",
         "array of 4 numbers"},
        {R"({"texture": "atlas/page1", "sprites": [{"name": "a", "border": [3, 0, 14, 0]}]})", "border"},
        {R"({"texture": "atlas/page1", "sprites": [{"name": "a", "pixelsPerUnit": 0}]})", "pixelsPerUnit"},
    };
    for (const auto& [json, message] : cases) {
        SCOPED_TRACE(json);
        try {
            Parse(json);
            // Reached only if parsing did not throw. An exception of another type passes the catch
            // below and fails the test too.
            ADD_FAILURE() << "accepted";
        } catch (const Engine::AssetFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST_F(SpriteAtlasTest, SpriteCreateRefusesARectOutsideItsTexture) {
    const auto texture = std::make_shared<Texture2D>(8, 8);
    EXPECT_TRUE(Sprite::Create(texture, Rect(0, 0, 8, 8), Vector2(0.5f, 0.5f)));
    EXPECT_EQ(Sprite::Create(texture, Rect(1, 0, 8, 8), Vector2(0.5f, 0.5f)), nullptr);
    EXPECT_EQ(Sprite::Create(nullptr, Rect(0, 0, 1, 1), Vector2()), nullptr);
    // The two refused calls log one error each and the accepted one logs none.
    EXPECT_EQ(LinesOfType(Engine::LogType::Error).size(), 2u);
    EXPECT_TRUE(Logged("Could not create sprite: rect (1, 0, 8, 8) does not fit the 8x8 texture"));
}

}  // namespace
}  // namespace vantle::test
