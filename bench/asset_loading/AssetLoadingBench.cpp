// AddressableLoader.LoadSprite of a sprite already loaded (its reference is held) against
// ContentSystem::LoadAsset of the same key; GameObjectPool.LoadPrefab answered from the pool
// against a fresh instantiate through the loader. Each iteration gives back what it took.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "apps/content-tool/ContentBuilder.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/bundles/ContentSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/routine/StartRoutine.h"
#include "shell/assets/AddressableLoader.h"
#include "shell/assets/AssetComponents.h"
#include "shell/assets/GameObjectPool.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSprite = "Assets/Art/coin.png";
constexpr const char* kTemplate = "Assets/Art/Item.prefab";

// Makes the missing parent folders first, as opening a stream does not create them. The stream is
// a temporary, so the file is flushed and closed when the statement ends and the builder can read
// it whole.
void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A merge item: a root and ten children.
std::string ItemPrefab() {
    std::string children;
    // The comma goes before every part but the first, which keeps the JSON array valid: {"name":
    // "Part0"},{"name": "Part1"} and so on to Part9.
    for (int i = 0; i < 10; ++i)
        children += std::string(i ? "," : "") + R"({"name": "Part)" + std::to_string(i) + "\"}";
    return R"({"objects": [{"name": "Item", "children": [)" + children + "]}]}";
}

// Content built into a fresh package, a running engine and the current content system.
class Stage {
public:
    // The process id in the folder name keeps two runs at the same time apart. The order below
    // matters: sources, build, copy into the package, and then the runtime and content system that
    // are given that package.
    Stage() : root_(fs::temp_directory_path() / ("vantle-bench-assets-" + std::to_string(::getpid()))) {
        RegisterAssetComponents();
        const fs::path source = root_ / "src";
        Write(source / "groups.json", R"({"remoteLoadPathPrefix": "http://vantle-placeholder", "groups": [
            {"name": "art", "remote": false, "labels": ["Default"], "include": ["Assets/Art/"], "images": "Sprite"}]})");
        Engine::Texture2D texture(64, 64);
        const auto png = texture.EncodeToPNG();
        Write(source / kSprite, std::string(png.begin(), png.end()));
        Write(source / kTemplate, ItemPrefab());
        ContentTool::ContentBuilder({source, root_ / "out", "1.0.0", "1.0.0"}).Build();
        fs::create_directories(root_ / "package");
        fs::copy(root_ / "out/1.0.0", root_ / "package/content", fs::copy_options::recursive);
        Engine::RuntimeOptions options;
        options.clock = std::make_shared<Engine::ManualClock>();
        options.dataPath = root_ / "package";
        options.persistentDataPath = root_ / "data";
        runtime_ = std::make_unique<Engine::Runtime>(options);
        content_ = std::make_unique<Engine::ContentSystem>(
            Engine::ContentSettings::ForFolders(root_ / "package", root_ / "data", "1.0.0"));
        content_->MakeCurrent();
        content_->Initialize();
        // One frame runs here, before a benchmark enters its timed loop.
        runtime_->Step(1.0 / 60);
    }
    // Shuts the runtime down while the content system still exists, then frees the content system
    // before the runtime. The folder goes last, since both were given paths inside it.
    ~Stage() {
        runtime_->Shutdown();
        AddressableLoader::ClearReleasableGameObjects();
        content_.reset();
        runtime_.reset();
        fs::remove_all(root_);
    }

    Engine::ContentSystem& content() { return *content_; }
    void Step() { runtime_->Step(1.0 / 60); }

private:
    fs::path root_;
    std::unique_ptr<Engine::Runtime> runtime_;
    std::unique_ptr<Engine::ContentSystem> content_;
};

// Holds one reference so the sprite stays loaded: every load below is a cache hit.
std::shared_ptr<Engine::Object> Pin(Stage& stage) {
    // Reads the result at once, with no frame stepped in between, so the load has to be complete
    // when LoadAsset returns.
    return stage.content().LoadAsset(kSprite, Engine::AssetProduct::Sprite)->result();
}

void BM_LoadCachedSprite_ContentSystem(benchmark::State& state) {
    Stage stage;
    const auto pin = Pin(stage);
    for (auto _ : state) {
        const auto handle = stage.content().LoadAsset(kSprite, Engine::AssetProduct::Sprite);
        benchmark::DoNotOptimize(handle->result().get());
        // Balances this iteration's load, so references do not pile up with the iteration count
        // and only the pinned one remains.
        stage.content().Release(*handle->result());
    }
}
BENCHMARK(BM_LoadCachedSprite_ContentSystem);

// Uses the same key and the same pin as the benchmark above, so the difference between the two is
// the cost of going through the loader.
void BM_LoadCachedSprite_AddressableLoader(benchmark::State& state) {
    Stage stage;
    const auto pin = Pin(stage);
    for (auto _ : state) {
        std::shared_ptr<Engine::Sprite> sprite;
        // The callback writes to a local that the next line reads, so this relies on a loaded
        // sprite being delivered before LoadSprite returns.
        AddressableLoader::LoadSprite(
            kSprite, {}, [&sprite](std::shared_ptr<Engine::Sprite> s) { sprite = std::move(s); });
        benchmark::DoNotOptimize(sprite.get());
        // Release takes a raw pointer; the local shared_ptr keeps the sprite alive through the
        // call.
        AddressableLoader::Release(sprite.get());
    }
}
BENCHMARK(BM_LoadCachedSprite_AddressableLoader);

// Destroyed objects go at the end of a frame: one untimed frame every 256 iterations.
void StepNowAndThen(benchmark::State& state, Stage& stage, long& count) {
    // The count is raised before the test, so calls 1 to 255 return here and call 256 runs the
    // frame. The caller owns the count, which must start at zero and last for the whole loop.
    if (++count % 256) return;
    state.PauseTiming();
    stage.Step();
    state.ResumeTiming();
}

void BM_Template_FreshInstantiate(benchmark::State& state) {
    Stage stage;
    Engine::Transform* parent = Engine::GameObject::Create("Parent")->transform();
    long count = 0;
    for (auto _ : state) {
        Engine::GameObject* item = nullptr;
        AddressableLoader::LoadPrefab(kTemplate, {}, parent, {}, Engine::Quaternion::identity(),
                                      [&item](Engine::GameObject* go) { item = go; });
        benchmark::DoNotOptimize(item);
        // Only marks the item for the end of the frame; without the step below, destroyed items
        // would gather for the whole run.
        AddressableLoader::Destroy(item);
        StepNowAndThen(state, stage, count);
    }
}
BENCHMARK(BM_Template_FreshInstantiate);

void BM_Template_PoolHit(benchmark::State& state) {
    Stage stage;
    Engine::Transform* parent = Engine::GameObject::Create("Parent")->transform();
    auto* pool = Engine::GameObject::Create("Pool")->AddComponent<GameObjectPool>();
    pool->Init();
    ResConfig entry;
    entry.fileKey = kTemplate;
    // Takes the id from the catalog just built instead of writing it out here; front() needs the
    // template to have at least one location.
    entry.assetReference = {stage.content().catalog().Locate(kTemplate).front().contentId};
    Engine::GameObject* item = nullptr;
    // Takes one item from the pool into the outer variable, which outlives every call, so the
    // reference in the callback stays valid.
    const auto take = [&] {
        pool->LoadPrefab(entry, parent, {}, [&item](Engine::GameObject* go) { item = go; });
    };
    // The pool starts empty, so this take, outside the timing, is the one that has to create the
    // item.
    take();
    pool->Recycle(item);  // the pool holds one: every load below is a hit
    for (auto _ : state) {
        take();
        benchmark::DoNotOptimize(item);
        // Hands the item back before the next take. Nothing is destroyed in this loop, so it needs
        // no frame stepped now and then.
        pool->Recycle(item);
    }
}
BENCHMARK(BM_Template_PoolHit);

}  // namespace

BENCHMARK_MAIN();
