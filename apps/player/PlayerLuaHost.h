#pragma once

#include "engine/routine/AsyncOperation.h"

#include <filesystem>
#include <memory>

#include "engine/assets/TextAsset.h"
#include "scripting/lua/LuaCoroutine.h"
#include "shell/lua/LuaManager.h"

// The package's Lua side in the player: the packaged scripts (Scripts/Lua/**.lua, a module per
// file named by its dotted path), the entry script (Scripts/LuaEntry.lua) and the runtime
// manager on a kept scene object; and a file given with --exec, run as a Lua coroutine driven
// by the engine's frames, after which the engine quits. The scripts are stored plain for now:
// the scene initialiser that deciphers packaged scripts comes with the boot sequence.
class PlayerLuaHost {
public:
    static constexpr const char* kEntryFile = "Scripts/LuaEntry.lua";
    static constexpr const char* kScriptFolder = "Scripts/Lua";

    explicit PlayerLuaHost(std::filesystem::path packageDir) : packageDir_(std::move(packageDir)) {}

    bool hasEntry() const;
    // Initialises the runtime manager; false, with the Lua error reported, when it fails.
    bool Start();
    // Starts the file as a coroutine; false, reported, when it cannot be read or compiled.
    bool StartExec(const std::filesystem::path& file, std::shared_ptr<Engine::AsyncOperation> after);
    // After the run: 0 when the file ran to its end; otherwise 1, with the reason reported.
    int ExecExitCode() const;

    // The scripts under folder, keyed "Assets/Scripts/Lua/" + module + ".lua.bytes".
    static LuaManager::LuaAssetsMap ReadScripts(const std::filesystem::path& folder);

private:
    std::filesystem::path packageDir_;
    std::shared_ptr<Engine::TextAsset> entry_;  // what LuaManager.LuaEntry refers to
    std::filesystem::path execFile_;
    std::shared_ptr<Scripting::LuaCoroutineOutcome> outcome_;
};
