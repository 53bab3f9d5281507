#pragma once

#include "engine/routine/AsyncOperation.h"

#include <filesystem>
#include <memory>

#include "engine/assets/TextAsset.h"
#include "engine/routine/Routine.h"
#include "scripting/lua/LuaCoroutine.h"
#include "shell/lua/LuaManager.h"

// The package's Lua side in the player: the entry script (Scripts/LuaEntry.lua) and the runtime
// manager on a kept scene object. A boot scene with an ApplicationManager boots: the init scene's
// InitializeManager starts Lua with the game's scripts from the content. Any other boot scene gets
// the packaged scripts (Scripts/Lua/**.lua, a module per file named by its dotted path) at once.
// A file given with --exec runs as a Lua coroutine driven by the engine's frames once the game's
// "Awake" has run, after which the engine quits.
class PlayerLuaHost {
public:
    static constexpr const char* kEntryFile = "Scripts/LuaEntry.lua";
    static constexpr const char* kScriptFolder = "Scripts/Lua";

    explicit PlayerLuaHost(std::filesystem::path packageDir) : packageDir_(std::move(packageDir)) {}

    bool hasEntry() const;
    // Places the runtime manager with the entry script; false, reported, without a readable entry.
    bool Prepare();
    // Once the boot scene is in: the packaged scripts unless the scene boots, then the --exec file
    // (empty: none) after "Awake". A start or compile failure is reported and quits the engine.
    void Start(std::shared_ptr<Engine::AsyncOperation> bootScene, std::filesystem::path execFile);
    // After the run: 0 when Lua started and the file ran to its end; otherwise 1, with the reason reported.
    int ExitCode() const;

    // The scripts under folder, keyed "Assets/Scripts/Lua/" + module + ".lua.bytes".
    static LuaManager::LuaAssetsMap ReadScripts(const std::filesystem::path& folder);

private:
    Engine::Routine StartAfter(std::shared_ptr<Engine::AsyncOperation> bootScene);
    bool StartPackaged();
    // The --exec file as a Lua function; false, reported, when it cannot be read or compiled.
    bool CompileExec(Scripting::LuaFunction& fn);

    std::filesystem::path packageDir_;
    bool failed_ = false;
    std::shared_ptr<Engine::TextAsset> entry_;  // what LuaManager.LuaEntry refers to
    std::filesystem::path execFile_;
    std::shared_ptr<Scripting::LuaCoroutineOutcome> outcome_;
};
