// A process that downloads the labels "Default" and "Lua" as a device would, for the test that
// kills it in the middle. Arguments: package folder, data folder, content base URL.
#include <chrono>
#include <iostream>
#include <thread>

#include "engine/bundles/ContentSystem.h"
#include "engine/core/Runtime.h"
#include "engine/web/WebRequest.h"

namespace {

constexpr std::string_view kPlaceholder = "http://vantle-placeholder/remoteLoadFolder";

// Runs at most 30000 frames with a sleep of at least 1 ms each, so it gives up after 30 seconds or
// more. An operation still unfinished by then counts as failed.
template <typename T>
bool Await(Engine::Runtime& runtime, const Engine::ContentHandle<T>& handle) {
    for (int i = 0; i < 30000 && !handle->isDone(); ++i) {
        runtime.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return handle->status() == Engine::OperationStatus::Succeeded;
}

}  // namespace

// Each stage has its own exit code, so the parent can tell them apart: 2 for wrong arguments, 3
// for initialization, 4 for the catalog, 5 for the download.
int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const std::filesystem::path data = argv[2];
    const std::string base = argv[3];
    Engine::Runtime runtime(Engine::RuntimeOptions{argv[1], data, "com.lumora.vantle", nullptr});
    Engine::ContentSystem system(Engine::ContentSettings::ForFolders(argv[1], data, "1.0.0"));
    // Only the placeholder prefix is exchanged for the base; the rest of the URL, from its slash
    // on, is kept.
    system.SetWebRequestOverride([&](Engine::WebRequest& request) {
        if (request.url().starts_with(kPlaceholder))
            request.SetUrl(base + request.url().substr(kPlaceholder.size()));
    });
    if (!Await(runtime, system.Initialize())) return 3;
    const auto check = system.CheckForCatalogUpdates();
    // The short circuit matters: UpdateCatalogs reads the result of check, which must have
    // succeeded first.
    if (!Await(runtime, check) || !Await(runtime, system.UpdateCatalogs(check->result()))) return 4;
    const auto download = system.DownloadDependencies(std::vector<std::string>{"Default", "Lua"});
    if (!Await(runtime, download)) {
        std::cerr << download->error() << "\n";
        return 5;
    }
    return 0;
}
