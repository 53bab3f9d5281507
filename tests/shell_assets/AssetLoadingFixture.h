#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "apps/devserver/ContentServer.h"
#include "engine/bundles/ContentSystem.h"
#include "tests/lua_host/LuaHostFixture.h"

namespace vantle::test {

// The Lua host with the asset bindings, over content built by the content tool into the package:
// local templates, pictures, data texts, an atlas and a scene under Assets/, and a remote group
// (Assets/Remote/) that the content server below serves, so that its loads stay in flight for a
// few frames. The content system is the process's current one.
class AssetLoadingFixture : public LuaHostFixture {
protected:
    static constexpr const char* kCipherKey = "Kq7vX2pLm9RtZ4wYb8NcJ5hFd3GsA6eUo1iTy0rVxWkQnMzBaCfHjPlDgESu2";
    static constexpr const char* kDataJson = R"({"hp": 5, "name": "slime"})";

    AssetLoadingFixture();
    ~AssetLoadingFixture() override;

    // The content id the build gave `key`.
    std::string ContentIdOf(const std::string& key) const;
    // Runs frames (with real time for the transfer thread) until pred holds; bounded.
    bool Pump(const std::function<bool()>& pred);
    std::string PngOf(int width, int height) const;

    std::filesystem::path source_;
    std::unique_ptr<DevServer::ContentServer> server_;
    std::unique_ptr<Engine::ContentSystem> content_;

private:
    void WriteSource();
    void Write(const std::string& key, const std::string& bytes) const;
};

}  // namespace vantle::test
