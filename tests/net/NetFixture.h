#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "shell/net/NetLibManager.h"
#include "shell/startup/PackageSettings.h"
#include "tests/support/EngineFixture.h"

namespace vantle::test {

// A running engine with a started NetLibManager on its own scene object; every channel of the package
// settings points at `channelUrl` (a loopback peer) unless a test loads channels of its own.
class NetFixture : public EngineFixture {
public:
    static constexpr const char* kSecret = "test-secret-0123456789-abcdefghijklmnopqrstuvwxyz-ABCDEFGHIJK";

protected:
    ~NetFixture() override;

    // Settings, engine, manager and Init (`beforeInit` runs right before it); every channel's hosts are
    // `channelUrl`.
    NetLibManager& StartNetwork(const std::string& channelUrl = "http://127.0.0.1:9",
                                const std::function<void()>& beforeInit = {});
    NetLibManager& manager() { return *manager_; }

    // Frames until `done` holds, paced by real time: at most 10 s.
    bool Pump(const std::function<bool()>& done);

private:
    NetLibManager* manager_ = nullptr;
};

}  // namespace vantle::test
