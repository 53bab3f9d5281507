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
// "Awake" has run (again after a restart of the game's Lua), after which the engine quits.
class PlayerLuaHost {
public:
    static constexpr const char* kEntryFile = "Scripts/LuaEntry.lua";
    static constexpr const char* kScriptFolder = "Scripts/Lua";

    explicit PlayerLuaHost(std::filesystem::path packageDir) : packageDir_(std::move(packageDir)) {}

    bool hasEntry() const;
    // Places the runtime manager with the entry script; false, reported, without a readable entry.
    bool Prepare();
    // A scene that does not boot gets the packaged scripts at once (false, reported, when they fail
    // to start); then the --exec file (empty: none) runs once the boot scene is in and "Awake" has
    // run. A compile failure of the file is reported and quits the engine.
    bool Start(bool sceneBoots, std::shared_ptr<Engine::AsyncOperation> bootScene, std::filesystem::path execFile);
    // After the run: 0 when Lua started and the file ran to its end; otherwise 1, with the reason reported.
    int ExitCode() const;

    // The scripts under folder, keyed "Assets/Scripts/Lua/" + module + ".lua.bytes".
    static LuaManager::LuaAssetsMap ReadScripts(const std::filesystem::path& folder);

private:
    Engine::Routine ExecAfter(std::shared_ptr<Engine::AsyncOperation> bootScene);
    bool StartPackaged();
    // The --exec file as a Lua function, with the global EXEC_RESTARTS set to restarts; false,
    // reported, when it cannot be read or compiled.
    bool CompileExec(Scripting::LuaFunction& fn, int restarts);

    std::filesystem::path packageDir_;
    bool failed_ = false;
    std::shared_ptr<Engine::TextAsset> entry_;  // what LuaManager.LuaEntry refers to
    std::filesystem::path execFile_;
    std::shared_ptr<Scripting::LuaCoroutineOutcome> outcome_;
};
