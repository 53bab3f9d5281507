#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/devserver/ContentServer.h"
#include "engine/routine/Routine.h"
#include "shell/content/AddressableManager.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {

struct SentEvent {
    std::string event, action, scene, message;
};

// The package holds the build of the in-pack version; three dev servers (the content mirrors,
// normal builds) serve the build of folder kRemote, whose data differs, under "/hotfix". Label
// "Extra" has 12 bundles, the last holding two assets.
class MirrorFixture : public EngineFixture {
protected:
    static constexpr const char* kRemote = "1.34.2";
    static constexpr int kExtraBundles = 12;

    MirrorFixture();
    ~MirrorFixture() override;

    // Runs the routine on the manager until it ends (bounded: 20 s of real time).
    bool Run(Engine::Routine routine);
    // Steps frames, giving the transfer thread real time, until pred holds (bounded: 20 s).
    bool Pump(const std::function<bool()>& pred);
    std::string Inpack() const;
    // GET paths that each server was asked for that hold `fragment`.
    std::vector<std::string> Asked(int server, const std::string& fragment) const;
    int AskedEverywhere(const std::string& fragment) const;
    std::vector<SentEvent> EventsOf(const std::string& action, const std::string& scene = "*") const;
    // Every server's path to a file of the remote build.
    std::string RemotePath(const std::string& file) const {
        return "/hotfix/" + std::string(kRemote) + "/" + file;
    }
    void FaultEverywhere(const std::string& path, DevServer::PathFault fault);
    void ClearRequests();
    // Starts over as a fresh process on the same device: a new manager and content system.
    void Reboot();

    std::filesystem::path output_;
    std::array<std::unique_ptr<DevServer::ContentServer>, 3> servers_;
    AddressableManager* manager_ = nullptr;
    std::vector<SentEvent> events_;

private:
    void WriteSource(const std::filesystem::path& source, const std::string& dataText) const;
    void MakeManager();
    std::array<std::size_t, 3> requestMarks_{};
};

}  // namespace vantle::test
