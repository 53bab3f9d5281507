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

// The script starts once the boot scene is in place, so that its managers are reachable.
Engine::Routine RunThenQuit(Scripting::LuaFunction fn, std::shared_ptr<Scripting::LuaCoroutineOutcome> outcome,
                            std::shared_ptr<Engine::AsyncOperation> after) {
    co_await after;
    co_await Scripting::RunLuaCoroutine(std::move(fn), outcome);
    Engine::Application::Quit();
}

void ReportLuaError(const std::string& what, const std::string& message, const std::string& traceback) {
    Engine::Debug::Write(Engine::LogType::Error, fmt::format("[Player] {}: {}", what, message), traceback);
}

// "UI/Main.lua" -> "UI.Main".
std::string ModuleName(const std::filesystem::path& relative) {
    std::string name = relative.generic_string();
    name.resize(name.size() - relative.extension().string().size());
    std::replace(name.begin(), name.end(), '/', '.');
    return name;
}

}  // namespace

LuaManager::LuaAssetsMap PlayerLuaHost::ReadScripts(const std::filesystem::path& folder) {
    LuaManager::LuaAssetsMap scripts;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".lua") continue;
        std::optional<std::string> text = Engine::ReadFile(it->path());
        if (!text) {
            Player::ReportUserError(fmt::format("cannot read {}", it->path().string()));
            continue;
        }
        const std::string module = ModuleName(std::filesystem::relative(it->path(), folder));
        scripts.emplace(LuaScriptLoader::kPackagedPrefix + module + LuaScriptLoader::kBytesSuffix,
                        std::move(*text));
    }
    return scripts;
}

bool PlayerLuaHost::hasEntry() const {
    return std::filesystem::is_regular_file(packageDir_ / kEntryFile);
}

bool PlayerLuaHost::Start() {
    std::optional<std::string> entry = Engine::ReadFile(packageDir_ / kEntryFile);
    if (!entry) {
        Player::ReportUserError(fmt::format("the package has no readable {}", kEntryFile));
        return false;
    }
    entry_ = std::make_shared<Engine::TextAsset>("LuaEntry", std::move(*entry));
    auto scripts = std::make_shared<const LuaManager::LuaAssetsMap>(ReadScripts(packageDir_ / kScriptFolder));
    auto* manager = Engine::GameObject::Create("[LuaManager]")->AddComponent<LuaManager>();
    manager->LuaEntry = entry_.get();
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

bool PlayerLuaHost::StartExec(const std::filesystem::path& file, std::shared_ptr<Engine::AsyncOperation> after) {
    execFile_ = file;
    const std::optional<std::string> source = Engine::ReadFile(file);
    if (!source) {
        Player::ReportUserError(fmt::format("--exec {}: the file cannot be read", file.string()));
        return false;
    }
    LuaManager* manager = LuaManager::Instance();
    lua_State* L = manager && manager->luaEnv() ? manager->luaEnv()->state() : nullptr;
    if (!L) {
        Engine::Debug::LogError("[Player] --exec needs the Lua side, which is not running");
        return false;
    }
    const std::string chunk = "@" + file.string();
    if (luaL_loadbuffer(L, source->data(), source->size(), chunk.c_str()) != LUA_OK) {
        ReportLuaError("--exec " + file.string(), lua_tostring(L, -1), "");
        lua_pop(L, 1);
        return false;
    }
    Scripting::LuaFunction fn(L, -1);
    lua_pop(L, 1);
    outcome_ = std::make_shared<Scripting::LuaCoroutineOutcome>();
    Engine::GameObject* owner = Engine::GameObject::Create("[ExecRunner]");
    Engine::Object::DontDestroyOnLoad(owner);
    owner->AddComponent<ExecRunner>()->StartCoroutine(RunThenQuit(std::move(fn), outcome_, std::move(after)));
    return true;
}

int PlayerLuaHost::ExecExitCode() const {
    if (!outcome_) return ExitCodes::kOk;
    if (!outcome_->isDone()) {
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
