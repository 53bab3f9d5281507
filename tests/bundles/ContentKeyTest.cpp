/*
 * Builds a small local content package and loads it back, to check how a key's extension and its
 * group decide the type, and when a caller may ask for a different one. The fixture registers a
 * data type, writes and builds the sources, copies the result into the package and then
 * initialises a content system on it. No group is remote, so no server is needed and the tests
 * expect loads to be finished as soon as they are requested. Load covers the successful cases,
 * while refusals call LoadAsset directly to read the error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "apps/content-tool/ContentBuilder.h"
#include "engine/assets/DataAssetRegistry.h"
#include "engine/assets/ImageCodec.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/bundles/ContentKey.h"
#include "engine/bundles/ContentSystem.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {
namespace {

namespace fs = std::filesystem;
using Engine::AssetProduct;
using testing::HasSubstr;

// One row of the table. A field missing from the JSON keeps its default, so a row without a layer
// has layer 0.
struct PrefabEntry {
    std::string name;
    Engine::ContentRef prefab;
    int layer = 0;
};

// A data asset whose JSON names it by the type string "Tests.PrefabTable", which has to match the
// registered name.
class PrefabTable final : public Engine::ScriptableData {
    VANTLE_TYPE(PrefabTable, "Tests.PrefabTable")
public:
    std::vector<PrefabEntry> entries;
};

void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Png(int width, int height) {
    // Four bytes per pixel, all set to 200: a 4 by 2 picture takes 32 bytes before encoding.
    const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 200);
    const auto png = Engine::ImageCodec::EncodePng(width, height, rgba);
    return std::string(png.begin(), png.end());
}

// Local content whose keys are written as the game writes them.
class ContentKeyTest : public EngineFixture {
protected:
    ContentKeyTest() {
        // Registration comes before any load, because the .asset file refers to its type by name
        // and its rows need the record's fields. The constructor runs for each test, so within one
        // process the same types are registered again.
        Engine::RecordRegistry::Register<PrefabEntry>("Tests.PrefabEntry")
            .Field("name", &PrefabEntry::name)
            .Field("prefab", &PrefabEntry::prefab)
            .Field("layer", &PrefabEntry::layer);
        Engine::DataAssetRegistry::Register<PrefabTable>().Field("entries", &PrefabTable::entries);
        const fs::path source = temp_.path() / "src";
        Write(source / "groups.json", R"({"remoteLoadPathPrefix": "http://vantle-placeholder", "groups": [
            {"name": "config", "include": ["Assets/DataConfig/", "Assets/Scripts/", "Assets/Textures/"]},
            {"name": "ui", "include": ["Assets/UI/"], "images": "Sprite"}]})");
        Write(source / "Assets/DataConfig/UIPrefabConfig.asset", R"({"type": "Tests.PrefabTable", "fields": {
            "entries": [{"name": "Hero", "prefab": {"content": "c0ffee"}, "layer": 5}, {"name": "Shop"}]}})");
        Write(source / "Assets/UI/Hero.prefab", R"({"objects": [{"id": 1, "name": "Hero"}]})");
        Write(source / "Assets/UI/badge.png", Png(4, 2));
        // The length is given explicitly because the text contains a zero byte: six letters, the
        // zero, a space and a digit make 9. Without it the string would end after "return".
        Write(source / "Assets/Scripts/boot.lua.bytes", std::string("return\0 1", 9));
        Write(source / "Assets/Textures/bg.png", Png(8, 6));
        catalog_ = ContentTool::ContentBuilder({source, temp_.path() / "out", "1.0.0", "1.0.0"}).Build();
        // The package needs its content before Initialize reads it further down.
        fs::copy(temp_.path() / "out/1.0.0", packageDir_ / "content", fs::copy_options::recursive);
        StartEngine();
        system_ = std::make_unique<Engine::ContentSystem>(
            Engine::ContentSettings::ForFolders(packageDir_, dataDir_, "1.0.0"));
        EXPECT_EQ(system_->Initialize()->status(), Engine::OperationStatus::Succeeded);
    }

    std::string TypeOf(const std::string& key) const {
        for (const auto& asset : catalog_.assets())
            if (asset.key == key) return asset.type;
        // The placeholder equals no real type name, so a key absent from the catalog fails the
        // comparison and shows why.
        return "<missing>";
    }

    // Without a second argument the asset loads as its built type. Each successful call adds a
    // reference that this helper does not give back, which the count checks rely on.
    std::shared_ptr<Engine::Object> Load(const std::string& key, std::optional<AssetProduct> as = {}) {
        const auto load = system_->LoadAsset(key, as);
        // Checked without stepping a frame, so a load that needs later frames would fail here.
        EXPECT_TRUE(load->isDone());
        EXPECT_EQ(load->status(), Engine::OperationStatus::Succeeded) << load->error();
        return load->result();
    }

    Engine::ContentCatalog catalog_;
    std::unique_ptr<Engine::ContentSystem> system_;
};

TEST_F(ContentKeyTest, TheBuildSetsEachKeysTypeFromItsExtension) {
    EXPECT_EQ(TypeOf("Assets/DataConfig/UIPrefabConfig.asset"), "Data");
    EXPECT_EQ(TypeOf("Assets/UI/Hero.prefab"), "Prefab");
    EXPECT_EQ(TypeOf("Assets/UI/badge.png"), "Sprite");  // the group builds its images as sprites
    EXPECT_EQ(TypeOf("Assets/Textures/bg.png"), "Texture2D");
    EXPECT_EQ(TypeOf("Assets/Scripts/boot.lua.bytes"), "TextAsset");

    // Just the last known ending is cut, so boot.lua.bytes keeps ".lua". A compound ending such as
    // .prefab.json goes as a whole, and .MAT shows that case does not matter.
    const std::pair<const char*, const char*> names[] = {
        {"Assets/DataConfig/UIPrefabConfig.asset", "UIPrefabConfig"},
        {"Assets/UI/Hero.prefab", "Hero"},
        {"Assets/Scripts/boot.lua.bytes", "boot.lua"},
        {"Assets/Materials/Glow.MAT", "Glow"},
        {"Assets/UI/Hero.prefab.json", "Hero"},
    };
    for (const auto& [key, name] : names) {
        const auto classified = Engine::ContentKey::Classify(key);
        // Stops the test before the result is dereferenced below.
        ASSERT_TRUE(classified) << key;
        EXPECT_EQ(classified->name, name) << key;
    }
    // This ending is no content key, and Classify says so with an empty result.
    EXPECT_FALSE(Engine::ContentKey::Classify("Assets/UI/badge.sprite.json"));
}

TEST_F(ContentKeyTest, KeysLoadAsTheirBuiltTypes) {
    const auto table = std::dynamic_pointer_cast<PrefabTable>(Load("Assets/DataConfig/UIPrefabConfig.asset"));
    ASSERT_NE(table, nullptr);
    // The JSON holds no name for the table, so this one comes from the file name in the key.
    EXPECT_EQ(table->name(), "UIPrefabConfig");
    ASSERT_EQ(table->entries.size(), 2u);
    // The JSON key "content" fills the reference's contentId.
    EXPECT_EQ(table->entries[0].prefab.contentId, "c0ffee");
    EXPECT_EQ(table->entries[0].layer, 5);
    EXPECT_EQ(table->entries[1].name, "Shop");

    const auto hero = std::dynamic_pointer_cast<Engine::GameObject>(Load("Assets/UI/Hero.prefab"));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->name(), "Hero");
    const auto boot = std::dynamic_pointer_cast<Engine::TextAsset>(Load("Assets/Scripts/boot.lua.bytes"));
    ASSERT_NE(boot, nullptr);
    // All nine bytes have to arrive. Handling the data as a C string anywhere on the way would
    // leave six.
    EXPECT_EQ(boot->bytes().size(), 9u);
}

TEST_F(ContentKeyTest, APictureLoadsAsTheTypeAskedFor) {
    const auto texture = std::dynamic_pointer_cast<Engine::Texture2D>(Load("Assets/Textures/bg.png"));
    ASSERT_NE(texture, nullptr);
    // The same key is loaded a second time, now as a sprite. The cast gives null if the system
    // hands back the texture instead.
    const auto sprite =
        std::dynamic_pointer_cast<Engine::Sprite>(Load("Assets/Textures/bg.png", AssetProduct::Sprite));
    ASSERT_NE(sprite, nullptr);
    // The sprite covers the whole picture, which was written as 8 by 6.
    EXPECT_EQ(sprite->rect().width, 8);
    EXPECT_EQ(sprite->rect().height, 6);
    EXPECT_EQ(sprite->name(), "bg");
    // Each product is its own counted asset.
    EXPECT_EQ(system_->referenceCount(*texture), 1);
    EXPECT_EQ(system_->referenceCount(*sprite), 1);
    // Asking again for the same product returns the same object and raises its count from 1 to 2,
    // while the texture keeps its own count.
    EXPECT_EQ(Load("Assets/Textures/bg.png", AssetProduct::Sprite), sprite);
    EXPECT_EQ(system_->referenceCount(*sprite), 2);

    // The choice works both ways: a picture from a sprite group can still be had as a plain
    // texture.
    const auto badge = std::dynamic_pointer_cast<Engine::Texture2D>(
        Load("Assets/UI/badge.png", AssetProduct::Texture2D));  // built as a sprite
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->width(), 4);
}

TEST_F(ContentKeyTest, AnotherTypeThanTheBuiltOneIsRefusedNamingBoth) {
    // A refusal arrives as a failed handle with an error text, not as an exception.
    const auto load = system_->LoadAsset("Assets/Scripts/boot.lua.bytes", AssetProduct::Sprite);
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(load->status(), Engine::OperationStatus::Failed);
    EXPECT_THAT(load->error(),
                HasSubstr("Assets/Scripts/boot.lua.bytes is of type TextAsset and cannot load as Sprite"));
    // Nothing half-loaded stays counted: the right type still loads.
    EXPECT_NE(std::dynamic_pointer_cast<Engine::TextAsset>(Load("Assets/Scripts/boot.lua.bytes")), nullptr);
    const auto prefab = system_->LoadAsset("Assets/UI/Hero.prefab", AssetProduct::AudioClip);
    EXPECT_THAT(prefab->error(), HasSubstr("is of type Prefab and cannot load as AudioClip"));
}

TEST_F(ContentKeyTest, ADocumentAssetMayBeAskedForAsItsText) {
    // Asking for TextAsset gives the JSON source instead of the object built from it. The load
    // afterwards shows that the text product does not take the place of the data asset under the
    // same key.
    const auto text = std::dynamic_pointer_cast<Engine::TextAsset>(
        Load("Assets/DataConfig/UIPrefabConfig.asset", AssetProduct::TextAsset));
    ASSERT_NE(text, nullptr);
    EXPECT_THAT(std::string(text->text()), HasSubstr(R"("type": "Tests.PrefabTable")"));
    EXPECT_NE(std::dynamic_pointer_cast<PrefabTable>(Load("Assets/DataConfig/UIPrefabConfig.asset")),
              nullptr);
}

}  // namespace
}  // namespace vantle::test
