// Cold download of 200 bundles of 1 MB from nginx on loopback: the content system (8 in flight,
// verified, renamed into the cache), the same through AddressableManager::TryDownload (request
// rewriting, sizing, progress every frame), against curl --parallel fetching the same files to disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/bundles/ContentDigest.h"
#include "engine/bundles/ContentSystem.h"
#include "engine/core/Runtime.h"
#include "engine/web/WebRequest.h"
#include "shell/content/AddressableManager.h"
#include "shell/startup/ProjectConfig.h"
#include "tests/bundles/NginxPeer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBundles = 200;
constexpr std::size_t kBundleBytes = 1 << 20;
constexpr int kParallel = 8;
// Start of every bundle's load path in the catalog. No request goes to this host: both content
// system benchmarks rewrite it to the local nginx address.
constexpr const char* kPlaceholder = "http://vantle-content-placeholder/remoteLoadFolder/";

// The content folder the rewriting picks: the in-pack version, as no gray release moved it.
std::string Folder() {
    return ProjectConfig::CLIENT_INPACK_VERSION();
}

// The served files, the catalog that describes them and the nginx that serves them. All three
// benchmarks fetch these same 200 files, so their figures can be compared.
struct Content {
    fs::path dir = fs::temp_directory_path() / ("vantle-bench-bundles-" + std::to_string(getpid()));
    std::unique_ptr<vantle::test::NginxPeer> nginx;
    std::vector<std::string> files;

    Content() {
        fs::create_directories(dir / "www" / Folder());
        fs::create_directories(dir / "package");
        Engine::ContentCatalog catalog;
        catalog.SetVersion("1.0.0");
        catalog.SetRemoteCatalogPath("http://unused/catalog_1.0.0");
        // The fixed seed gives the same bytes in every run, and with them the same digests.
        std::mt19937_64 random(42);
        std::string bytes(kBundleBytes, '\0');
        // nginx is started on a folder that is still empty; the loop below writes the bundles into
        // it before any benchmark asks for them.
        nginx = std::make_unique<vantle::test::NginxPeer>(dir / "www", dir / "nginx");
        if (!nginx->Start()) throw std::runtime_error("nginx did not start");
        for (int i = 0; i < kBundles; ++i) {
            // Keeps the low byte of each random number. Every bundle gets its own contents, so its
            // digests differ from the others'.
            for (char& c : bytes) c = static_cast<char>(random());
            const std::string name = "bundle" + std::to_string(i);
            Engine::BundleInfo bundle{name,
                                      Engine::ContentDigest::ShortOfBytes(name),
                                      Engine::ContentDigest::ShortOfBytes(bytes),
                                      bytes.size(),
                                      Engine::ContentDigest::OfBytes(bytes),
                                      true,
                                      {}};
            // fileName() is asked only once the digests are filled in. The load path, the file on
            // disk and curl's address all use it, so the three agree.
            bundle.loadPath = kPlaceholder + bundle.fileName();
            std::ofstream(dir / "www" / Folder() / bundle.fileName(), std::ios::binary) << bytes;
            files.push_back(nginx->Url("/" + Folder() + "/" + bundle.fileName()));
            catalog.AddBundle(bundle);
            // Every asset carries the label "All" and sits in its own bundle, so asking for that
            // one label brings in all 200 bundles.
            catalog.AddAsset({"Assets/" + name, bundle.hash, "TextAsset", name, {"All"}});
        }
        std::ofstream(dir / "package/catalog_1.0.0.json") << catalog.ToJson();
    }
    ~Content() {
        // Stops nginx before deleting the folder it serves. The error_code form keeps a failed
        // delete from throwing out of the destructor.
        nginx.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// Built by whichever benchmark runs first, before its timed loop, and kept until the process
// exits.
Content& Shared() {
    static Content content;
    return content;
}

void ContentSystemColdDownload(benchmark::State& state) {
    Content& content = Shared();
    Engine::Runtime runtime(
        Engine::RuntimeOptions{content.dir / "package", content.dir / "data", "bench", nullptr});
    Engine::DownloadSettings settings;
    settings.maxConcurrent = kParallel;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::ContentSystem system({content.dir / "package", content.dir / "data/catalogs",
                                      content.dir / "data/bundles", "1.0.0", settings});
        // All iterations use the same cache folder, so without this the second one would find its
        // bundles there and download nothing.
        system.cache().Clear();
        system.Initialize();
        const std::string base = content.nginx->Url("/" + Folder() + "/");
        // Swaps the placeholder for the nginx folder and keeps the rest: placeholder + "x" becomes
        // base + "x". It cuts by length without comparing, so every request must start with the
        // placeholder. The lambda holds its own copy of base.
        system.SetWebRequestOverride([base](Engine::WebRequest& request) {
            request.SetUrl(base + request.url().substr(std::string(kPlaceholder).size()));
        });
        state.ResumeTiming();
        const auto download = system.DownloadDependencies(std::vector<std::string>{"All"});
        // Completion is checked once per frame. The short sleep keeps this thread from spinning,
        // at the price of noticing the end up to about one sleep and one frame late.
        while (!download->isDone()) {
            runtime.Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (download->failed()) state.SkipWithError(download->error().c_str());
    }
    // One iteration counts 200 x 1,048,576 = 209,715,200 bytes.
    state.SetBytesProcessed(state.iterations() * kBundles * static_cast<std::int64_t>(kBundleBytes));
}

void TryDownloadColdDownload(benchmark::State& state) {
    Content& content = Shared();
    Engine::Runtime runtime(
        Engine::RuntimeOptions{content.dir / "package", content.dir / "data", "bench", nullptr});
    Engine::DownloadSettings settings;
    settings.maxConcurrent = kParallel;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::ContentSystem system({content.dir / "package", content.dir / "data/catalogs",
                                      content.dir / "data/bundles", "1.0.0", settings});
        system.cache().Clear();
        // The manager's state is static while the system lives for one iteration, so each pass
        // resets the manager and points it at its own system before starting.
        AddressableManager::ResetForTests();
        AddressableManager::UseContentSystem(&system);
        system.SetWebRequestOverride(&AddressableManager::RewriteRequest);
        // Only the server's root is given; the version folder is added by the rewriting, which is
        // why the files were stored under Folder().
        AddressableManager::onlineHotfixUrls = {content.nginx->Url("")};
        bool done = false;
        bool ok = false;
        state.ResumeTiming();
        // No Initialize call comes before this, unlike in the benchmark above, so any preparation
        // TryDownload does is timed with it. The callback sets ok before done, and both locals
        // outlive it because the loop below waits for done.
        runtime.routines().Start(AddressableManager::TryDownload(
                                     {"All"},
                                     [&](bool result) {
                                         ok = result;
                                         done = true;
                                     },
                                     nullptr),
                                 nullptr, nullptr);
        while (!done) {
            runtime.Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!ok) state.SkipWithError("TryDownload failed");
    }
    AddressableManager::ResetForTests();
    state.SetBytesProcessed(state.iterations() * kBundles * static_cast<std::int64_t>(kBundleBytes));
}

void CurlParallelColdDownload(benchmark::State& state) {
    Content& content = Shared();
    const fs::path out = content.dir / "curl";
    const fs::path config = content.dir / "curl.conf";
    {
        // The inner block closes the file before curl reads it. Each bundle gives a url line
        // followed by its output line, with the bundle's index as the file name.
        std::ofstream conf(config);
        for (std::size_t i = 0; i < content.files.size(); ++i)
            conf << "url = \"" << content.files[i] << "\"\noutput = \"" << (out / std::to_string(i)).string()
                 << "\"\n";
    }
    // --fail turns an HTTP error into a non-zero exit code, so an error page does not pass for a
    // bundle. The parallel limit is the one the content system gets.
    const std::string command =
        "curl --silent --show-error --fail --no-progress-meter --parallel --parallel-max " +
        std::to_string(kParallel) + " --config " + config.string();
    for (auto _ : state) {
        state.PauseTiming();
        // Clears the last iteration's files outside the timing, so curl always writes into an
        // empty folder.
        fs::remove_all(out);
        fs::create_directories(out);
        state.ResumeTiming();
        // The time includes starting the shell and curl itself.
        if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(state.iterations() * kBundles * static_cast<std::int64_t>(kBundleBytes));
}

// Real time is needed here: the waiting thread sleeps and curl is another process, so this
// thread's CPU time would miss most of the work.
BENCHMARK(ContentSystemColdDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(TryDownloadColdDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(CurlParallelColdDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
