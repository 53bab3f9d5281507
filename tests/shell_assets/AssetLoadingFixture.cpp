/*
 * Builds real content from a small source tree, puts it into the package folder and also serves it
 * over HTTP, so that asset tests run against local and remote groups alike. The constructor works
 * strictly in order: settings, source files, build, copy, server, content system, initialization.
 * The content system asks for a placeholder address, and a request override sends those requests
 * to the local server. The destructor goes backwards from the engine to the server, because each
 * step lets go of something the next one still holds up.
 */
#include "tests/shell_assets/AssetLoadingFixture.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "apps/content-tool/ContentBuilder.h"
#include "engine/assets/SpriteAtlasManager.h"
#include "engine/assets/Texture2D.h"
#include "engine/web/WebRequest.h"
#include "shell/assets/AddressableLoader.h"
#include "shell/assets/AssetComponents.h"
#include "shell/assets/Crypt.h"
#include "shell/assets/LuaBindings.h"
#include "shell/lua/LuaEnvBinders.h"
#include "shell/startup/LuaBindings.h"
#include "shell/startup/PackageSettings.h"

namespace vantle::test {

namespace fs = std::filesystem;

namespace {
// Must equal remoteLoadPathPrefix plus "/" and remoteLoadFolder in groups.json below, otherwise
// the override leaves the remote requests unchanged.
constexpr const char* kPlaceholder = "http://vantle-placeholder/remoteLoadFolder";

// The fixture is constructed anew for each test, but the binder list belongs to the process. The
// static initializer runs once, so the binders are not added again.
void AddBindersOnce() {
    static const bool added = [] {
        LuaEnvBinders::Add(&BindStartup);
        LuaEnvBinders::Add(&BindAssets);
        return true;
    }();
    (void)added;
}
}  // namespace

AssetLoadingFixture::AssetLoadingFixture() : source_(temp_ / "src") {
    RegisterAssetComponents();
    AddBindersOnce();
    PackageSettings settings = PackageSettings::Defaults();
    // Has to be current before WriteSource(), which enciphers with the key of the current
    // settings.
    settings.storage.fileCipherKey = kCipherKey;
    PackageSettings::SetCurrent(std::move(settings));
    WriteSource();
    ContentTool::ContentBuilder({source_, temp_ / "out", "1.0.0", "1.0.0"}).Build();
    // The build writes to out/1.0.0. The package gets a copy, while the server keeps serving the
    // original folder.
    fs::copy(temp_ / "out/1.0.0", packageDir_ / "content", fs::copy_options::recursive);
    server_ = std::make_unique<DevServer::ContentServer>(temp_ / "out");
    EXPECT_TRUE(server_->Start());
    content_ = std::make_unique<Engine::ContentSystem>(
        Engine::ContentSettings::ForFolders(packageDir_, dataDir_, "1.0.0"));
    content_->MakeCurrent();
    const std::string base = server_->Url("/1.0.0");
    // Swaps the placeholder for the server address and keeps the rest: placeholder + "/x" becomes
    // base + "/x". Other addresses pass unchanged. The lambda holds its own copy of base, as it
    // outlives the constructor.
    content_->SetWebRequestOverride([base](Engine::WebRequest& request) {
        const std::string placeholder = kPlaceholder;
        if (request.url().starts_with(placeholder))
            request.SetUrl(base + request.url().substr(placeholder.size()));
    });
    const auto init = content_->Initialize();
    // The && reads the result only once the operation is done. EXPECT is used because ASSERT
    // returns from its function, which a constructor does not allow.
    EXPECT_TRUE(RunUntil([&] { return init->isDone(); }) && init->result());
}

AssetLoadingFixture::~AssetLoadingFixture() {
    StopEngine();
    // Instances died with the engine: their prefabs go back, as between two screens.
    AddressableLoader::ClearReleasableGameObjects();
    AddressableLoader::ClearSprites();
    Engine::SpriteAtlasManager::Reset();
    // The content system goes before the server that answers its requests.
    content_.reset();
    server_.reset();
}

void AssetLoadingFixture::Write(const std::string& key, const std::string& bytes) const {
    const fs::path path = source_ / key;
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // build reads them.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string AssetLoadingFixture::PngOf(int width, int height) const {
    Engine::Texture2D texture(width, height);
    texture.SetPixel(0, 0, Engine::Color(1, 0, 0, 1));
    const auto png = texture.EncodeToPNG();
    return std::string(png.begin(), png.end());
}

void AssetLoadingFixture::WriteSource() {
    Write("groups.json",
          R"({"remoteLoadPathPrefix": "http://vantle-placeholder", "remoteLoadFolder": "remoteLoadFolder",
        "groups": [
          {"name": "remote", "remote": true, "labels": ["Default"], "include": ["Assets/Remote/"], "images": "Sprite"},
          {"name": "art", "remote": false, "labels": ["Default"], "images": "Sprite",
           "include": ["Assets/Art/", "Assets/Data/", "Assets/Other/", "Assets/UI/", "Assets/Scenes/"]}]})");
    const std::string banner =
        R"({"objects": [{"name": "Banner", "components": [{"type": "LuaComponent", "fields": {"m_type": "Banner"}}],
        "children": [{"name": "Label"}]}]})";
    Write("Assets/Art/Shop/Banner.prefab", banner);
    Write("Assets/Art/Plain.prefab", R"({"objects": [{"name": "Plain", "children": [{"name": "Child"}]}]})");
    Write("Assets/Art/coin.png", PngOf(8, 4));
    Write("Assets/Art/gem.png", PngOf(2, 2));
    // CryptBytes works in place, hence the copy. The same enciphered text goes below two folders,
    // next to a plain one in Data.
    std::string enciphered = kDataJson;
    Crypt::CryptBytes(enciphered);
    Write("Assets/Data/monster.bytes", enciphered);
    Write("Assets/Other/monster.bytes", enciphered);
    Write("Assets/Data/plain.bytes", kDataJson);
    Write("Assets/UI/ui.spriteatlas", R"({"tag": "ui", "sprites": []})");
    Write("Assets/Scenes/Level.scene.json", R"({"objects": [{"name": "LevelRoot"}]})");
    Write("Assets/Remote/far.png", PngOf(4, 4));
}

std::string AssetLoadingFixture::ContentIdOf(const std::string& key) const {
    // The key must be in the catalog, since the first location is taken without a check.
    return content_->catalog().Locate(key).front().contentId;
}

bool AssetLoadingFixture::Pump(const std::function<bool()>& pred) {
    return RunUntil(
        [&] {
            // Asked before the sleep, so a condition that already holds costs no waiting.
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return false;
        },
        3000);
}

}  // namespace vantle::test
