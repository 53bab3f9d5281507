#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"
#include "shell/lua/LuaManager.h"

// The init scene's starter: loads the seven resource tables, then every script of the content
// label "Lua" side by side, deciphers them and hands the set to the Lua runtime manager. A script
// that does not load still counts as settled, so the wait ends; the game then does not start
// without the full set: the error is logged and the loading view's error window offers a retry.
class InitializeManager final : public Engine::Behaviour {
    VANTLE_TYPE(InitializeManager, "InitializeManager")

public:
    static constexpr const char* kLuaLabel = "Lua";

    static void Register();

    void Initialize();
    void Start() override;

    // What the last run loaded: scripts in the map, and the keys that failed.
    std::size_t scriptCount() const { return scriptCount_; }
    const std::vector<std::string>& failedScripts() const { return failed_; }

private:
    struct Pending;

    Engine::Routine LoadVitalAssets();
    static void LoadScript(const std::string& key, const std::shared_ptr<Pending>& pending);
    void ReportMissingScripts() const;
    static void StartLua(std::shared_ptr<const LuaManager::LuaAssetsMap> scripts);

    std::size_t scriptCount_ = 0;
    std::vector<std::string> failed_;
};
