/*
 * Starts the Lua side of a run and, when asked, drives one extra Lua file as a coroutine. Prepare
 * has to come before Start, because StartPackaged looks up the manager that Prepare placed. Start
 * leaves the Lua start to a booting scene or initializes the manager itself, then hands ExecAfter
 * to a kept object. ExecAfter leaves its result in failed_ and outcome_, which ExitCode reads
 * after the run.
 */
#include "apps/player/PlayerLuaHost.h"

#include <fmt/format.h>

#include <algorithm>

#include "apps/ExitCodes.h"
#include "apps/player/UserError.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/core/GameObject.h"
#include "scripting/lua/LuaException.h"
#include "shell/lua/LuaScriptLoader.h"

namespace {

// Owns the --exec routine on a kept object, so that scene loads do not stop it.
class ExecRunner final : public Engine::Behaviour {
    VANTLE_TYPE(ExecRunner, "Player.ExecRunner")
};

void ReportLuaError(const std::string& what, const std::string& message, const std::string& traceback) {
    Engine::Debug::Write(Engine::LogType::Error, fmt::format("[Player] {}: {}", what, message), traceback);
}

// "UI/Main.lua" -> "UI.Main".
std::string ModuleName(const std::filesystem::path& relative) {
    std::string name = relative.generic_string();
    // Only the last extension is cut, by its length: "UI/Main.lua" has 11 characters, less 4
    // leaves "UI/Main".
    name.resize(name.size() - relative.extension().string().size());
    std::replace(name.begin(), name.end(), '/', '.');
    return name;
}

}  // namespace

LuaManager::LuaAssetsMap PlayerLuaHost::ReadScripts(const std::filesystem::path& folder) {
    LuaManager::LuaAssetsMap scripts;
    std::error_code ec;
    // Opening and advancing use the error_code forms, so a missing folder yields an empty map and
    // an error midway ends the walk with the scripts read so far.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".lua") continue;
        std::optional<std::string> text = Engine::ReadFile(it->path());
        if (!text) {
            Player::ReportUserError(fmt::format("cannot read {}", it->path().string()));
            continue;
        }
        const std::string module = ModuleName(std::filesystem::relative(it->path(), folder));
        // "A/B.lua" and "A.B.lua" both become module "A.B" and so share one key; file names should
        // not contain extra dots that repeat a folder path.
        scripts.emplace(LuaScriptLoader::kPackagedPrefix + module + LuaScriptLoader::kBytesSuffix,
                        std::move(*text));
    }
    return scripts;
}

bool PlayerLuaHost::hasEntry() const {
    return std::filesystem::is_regular_file(packageDir_ / kEntryFile);
}

bool PlayerLuaHost::Prepare() {
    std::optional<std::string> entry = Engine::ReadFile(packageDir_ / kEntryFile);
    if (!entry) {
        Player::ReportUserError(fmt::format("the package has no readable {}", kEntryFile));
        return false;
    }
    // LuaEntry is set from the bare pointer below, so entry_ holds the ownership and this object
    // has to outlast the manager's use of the asset.
    entry_ = std::make_shared<Engine::TextAsset>("LuaEntry", std::move(*entry));
    Engine::GameObject::Create("[LuaManager]")->AddComponent<LuaManager>()->LuaEntry = entry_.get();
    return true;
}

bool PlayerLuaHost::Start(bool sceneBoots, std::shared_ptr<Engine::AsyncOperation> bootScene,
                          std::filesystem::path execFile) {
    // A failed packaged start returns before execFile_ is set, so no runner is created for it.
    if (!sceneBoots && !StartPackaged()) return false;
    execFile_ = std::move(execFile);
    if (execFile_.empty()) return true;
    Engine::GameObject* owner = Engine::GameObject::Create("[ExecRunner]");
    Engine::Object::DontDestroyOnLoad(owner);
    // ExecAfter is a member coroutine that uses this object's fields each time it resumes, so the
    // host must stay alive while the runner can still be driven. The boot operation is passed by
    // value and lives in the coroutine's own frame.
    owner->AddComponent<ExecRunner>()->StartCoroutine(ExecAfter(std::move(bootScene)));
    return true;
}

// The boot scene's managers are awake once its load is done; a booting scene starts Lua through
// its init scene, so the file waits for the game's "Awake". A game restart (Restart,
// LocalizationRestart) gives Lua a new environment and ends the run in the old one: the file then
// runs again in the new one once its "Awake" has run, with EXEC_RESTARTS counting the restarts.
Engine::Routine PlayerLuaHost::ExecAfter(std::shared_ptr<Engine::AsyncOperation> bootScene) {
    co_await bootScene;
    for (int restarts = 0;; ++restarts) {
        // The manager is looked up afresh at each check, since it may be absent during a restart;
        // a null one only prolongs the wait.
        co_await Engine::WaitUntil{[] {
            const LuaManager* manager = LuaManager::Instance();
            return manager && manager->Initialized();
        }};
        Scripting::LuaFunction fn;
        if (!CompileExec(fn, restarts)) {
            // The break still reaches Quit below, and failed_ makes ExitCode return a failure.
            failed_ = true;
            break;
        }
        // Each run gets its own outcome, so ExitCode judges the last one and not a run that a
        // restart cut off.
        outcome_ = std::make_shared<Scripting::LuaCoroutineOutcome>();
        co_await Scripting::RunLuaCoroutine(std::move(fn), outcome_);
        // Goes round again only when the environment went away while a manager still exists. A run
        // that finished or failed by itself leaves the loop, as does one whose manager is gone
        // too.
        if (!outcome_->environmentGone || !LuaManager::Instance()) break;
        Engine::Debug::Log(fmt::format("[Player] --exec {}: the game's Lua restarted; the file runs again",
                                       execFile_.string()));
    }
    Engine::Application::Quit();
}

bool PlayerLuaHost::StartPackaged() {
    LuaManager* manager = LuaManager::Instance();
    if (!manager) {
        Engine::Debug::LogError("[Player] the Lua runtime manager is gone");
        return false;
    }
    auto scripts = std::make_shared<const LuaManager::LuaAssetsMap>(ReadScripts(packageDir_ / kScriptFolder));
    // Exceptions stop here and become a reported error with a false result. LuaException has its
    // own handler because it carries a traceback, which the general one cannot supply.
    try {
        manager->Initialize(std::move(scripts));
    } catch (const Scripting::LuaException& e) {
        ReportLuaError("the Lua side failed to start", e.message(), e.traceback());
        return false;
    } catch (const std::exception& e) {
        ReportLuaError("the Lua side failed to start", e.what(), "");
        return false;
    }
    return true;
}

bool PlayerLuaHost::CompileExec(Scripting::LuaFunction& fn, int restarts) {
    // The file is read at each call, so a run after a restart uses its current content.
    const std::optional<std::string> source = Engine::ReadFile(execFile_);
    if (!source) {
        Player::ReportUserError(fmt::format("--exec {}: the file cannot be read", execFile_.string()));
        return false;
    }
    LuaManager* manager = LuaManager::Instance();
    lua_State* L = manager && manager->luaEnv() ? manager->luaEnv()->state() : nullptr;
    if (!L) {
        Engine::Debug::LogError("[Player] --exec needs the Lua side, which is not running");
        return false;
    }
    // The leading "@" tells Lua that the chunk name is a file name, so error messages show it as a
    // path with a line.
    const std::string chunk = "@" + execFile_.string();
    if (luaL_loadbuffer(L, source->data(), source->size(), chunk.c_str()) != LUA_OK) {
        ReportLuaError("--exec " + execFile_.string(), lua_tostring(L, -1), "");
        lua_pop(L, 1);
        return false;
    }
    // The function is taken from the top of the stack, so this has to come before the pop.
    fn = Scripting::LuaFunction(L, -1);
    lua_pop(L, 1);
    // Set before the function first runs, so even the file's top-level code can read it: 0 on the
    // first run, 1 after one restart.
    lua_pushinteger(L, restarts);
    lua_setglobal(L, "EXEC_RESTARTS");
    return true;
}

// failed_ is tested first, because a compile failure leaves outcome_ null or still holding an
// earlier run's result. A null or unfinished outcome_ after that means the loop ended, for example
// at a frame limit, while the file was waiting or running.
int PlayerLuaHost::ExitCode() const {
    if (failed_) return ExitCodes::kFailure;
    if (execFile_.empty()) return ExitCodes::kOk;
    if (!outcome_ || !outcome_->isDone()) {
        Engine::Debug::LogError(
            fmt::format("[Player] --exec {}: the run ended before the script did", execFile_.string()));
        return ExitCodes::kFailure;
    }
    if (outcome_->failed()) {
        ReportLuaError("--exec " + execFile_.string(), outcome_->message, outcome_->traceback);
        return ExitCodes::kFailure;
    }
    return ExitCodes::kOk;
}
