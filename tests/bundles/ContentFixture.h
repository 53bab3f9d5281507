#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "apps/devserver/ContentServer.h"
#include "engine/bundles/ContentSystem.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {

// Content built by the content tool: the package holds the build of version "1.0.0"; the
// server holds "1.0.1", whose data and scripts differ. A hook maps the placeholder prefix to
// the server and records every URL it was handed.
class ContentFixture : public EngineFixture {
protected:
    static constexpr const char* kPrefix = "http://vantle-placeholder";
    static constexpr const char* kInpack = "1.0.0";
    static constexpr const char* kRemote = "1.0.1";

    ContentFixture();
    ~ContentFixture() override;

    std::unique_ptr<Engine::ContentSystem> MakeSystem(Engine::DownloadSettings download = {});
    // The hook that sends placeholder URLs to `server` under the remote folder.
    Engine::WebRequestOverride HookTo(DevServer::ContentServer& server);
    // The same towards any server: `base` is the URL of the remote content folder.
    Engine::WebRequestOverride HookToBase(std::string base);
    // Initialise, check and update the catalog; fails the test on any error.
    void UpdateCatalog(Engine::ContentSystem& system);
    // Steps frames, giving the transfer thread real time, until pred holds (bounded: 15 s).
    bool Pump(const std::function<bool()>& pred);
    template <typename T>
    bool Await(const Engine::ContentHandle<T>& handle) {
        return Pump([&] { return handle->isDone(); }) &&
               handle->status() == Engine::OperationStatus::Succeeded;
    }
    std::string BundlePath(const std::string& name) const;  // server path of the remote build's bundle
    const Engine::BundleInfo& RemoteBundle(const std::string& name) const;

    std::filesystem::path source_;
    std::filesystem::path output_;
    Engine::ContentCatalog remoteCatalog_;
    std::unique_ptr<DevServer::ContentServer> server_;
    std::vector<std::string> hookedUrls_;

private:
    void WriteSource(const std::string& dataText);
};

}  // namespace vantle::test
