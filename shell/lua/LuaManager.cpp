/*
 * Runs the game's Lua code on behalf of one manager object. Initialize replaces the environment,
 * runs the entry script, reads a fixed set of global functions and only then sets initialized_,
 * the flag that gates the frame, focus and pause steps. Update calls the Lua update function and
 * two lists of registered steps; Lua code may remove steps or tear the manager down in between, so
 * the state is checked again after these stages. OnDisable disposes of Lua-side objects and drops
 * the globals, while the environment stays until the destructor or the next Initialize.
 */
#include "shell/lua/LuaManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/web/DownloadHandlerBuffer.h"
#include "engine/web/WebRequest.h"
#include "scripting/json/LuaJson.h"
#include "shell/assets/Crypt.h"
#include "shell/lua/DisposableBehaviour.h"
#include "shell/foundation/ErrorMonitorLink.h"
#include "shell/lua/LuaEnvBinders.h"
#include "shell/lua/LuaEventTrigger.h"
#include "shell/lua/LuaScriptLoader.h"
#include "shell/lua/LuaStepBatch.h"
#include "shell/startup/ProjectConfig.h"

namespace {

Engine::Ref<LuaManager>& InstanceSlot() {
    static Engine::Ref<LuaManager> slot;
    return slot;
}

// An environment may be dropped while its own Lua code runs (a script that initialises the
// manager again, or destroys it at once): it is closed at the next drain of the main-thread
// queue, when no Lua code runs. Without an engine there is no drain to wait for.
void Retire(std::unique_ptr<Scripting::LuaEnv> env) {
    if (!env || !Engine::Runtime::Current()) return;
    std::shared_ptr<Scripting::LuaEnv> retired(std::move(env));
    // The posted function does nothing; its capture holds the environment until the queue lets the
    // function go.
    Engine::MainThreadQueue::Post([retired] {});
}

[[noreturn]] void MissingGlobal(const char* name) {
    throw std::runtime_error(fmt::format("[LuaManager]the scripts define no global function '{}'", name));
}

// Calls fn(args...) and takes its one result as a table (empty when it is none).
template <typename... Args>
LuaTable CallForTable(const Scripting::LuaFunction& fn, const Args&... args) {
    // The function goes on the stack first and the arguments follow from left to right, the order
    // Lua's call expects. For CreateLuaComponentByName that is two arguments and one result. The
    // result is popped only after the table has been taken from it.
    lua_State* L = fn.ref().Push();
    if (!L) throw std::logic_error("the Lua environment is gone");
    (Scripting::Stack<std::decay_t<Args>>::Push(L, args), ...);
    Scripting::ProtectedCall(L, static_cast<int>(sizeof...(Args)), 1);
    LuaTable table = LuaTable::FromStack(L, -1);
    lua_pop(L, 1);
    return table;
}

constexpr const char* kDebuggerLibrary = "emmy_core.dll";

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text, such as \' for ', is not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

template <typename... Args>
void LuaManager::GlobalFunction::Call(const Args&... args) const {
    if (!fn.ref().isValid()) MissingGlobal(name);
    fn.Call(args...);
}

LuaManager::~LuaManager() {
    Retire(std::move(luaEnv_));
}

LuaManager* LuaManager::Instance() {
    return InstanceSlot().get();
}

void LuaManager::Awake() {
    Engine::Ref<LuaManager>& slot = InstanceSlot();
    if (LuaManager* previous = slot.get(); previous && previous != this) {
        Engine::Object::Destroy(previous->gameObject());
        slot.reset();
    }
    Engine::Object::DontDestroyOnLoad(gameObject());
    slot = this;
    if (ProjectConfig::IS_TEST_MODE())
        USE_REMOTE_CODE = Engine::PlayerPrefs::GetInt("use_remote_code", 0) == 1;
}

// ---- initialisation ----------------------------------------------------------------------

void LuaManager::Initialize(std::shared_ptr<const LuaAssetsMap> luaAssetsMap) {
    Engine::Debug::Log("[LuaManager]Initialize");
    m_luaAssetsMap = std::move(luaAssetsMap);
    CreateEnvironment();
    luaEnv_->AddBuildin("rapidjson", &Scripting::OpenJsonModule);
    luaEnv_->DoString("json = require 'rapidjson'", "chunk");
    if (ProjectConfig::IS_TEST_MODE()) AttachDebugger();
    const Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    if (!scene || scene->name() != "MapEditor") {
        // The loader can outlive the manager, because a retired environment closes later. It
        // therefore holds a Ref and answers with nullopt once the manager is gone.
        luaEnv_->AddLoader([self = Engine::Ref<LuaManager>(this)](std::string& moduleName) {
            const LuaManager* manager = self.get();
            return manager ? manager->LoadScript(moduleName) : std::nullopt;
        });
    }
    RunEntryScript();
    ReadGlobals();
    // The flag is set before Awake is called, so Lua code started by Awake already finds
    // Initialized() true.
    initialized_ = true;
    GlobalFunction awake{"Awake", luaEnv_->GetGlobalFunction("Awake")};
    awake.Call();
}

void LuaManager::CreateEnvironment() {
    initialized_ = false;
    // The functions read from the old environment are released before that environment is given
    // up, so none of them is carried into the new one.
    ClearGlobals();
    _cacheCallLuaFuncDic.clear();
    Retire(std::move(luaEnv_));
    luaEnv_ = std::make_unique<Scripting::LuaEnv>();
    LuaEnvBinders::BindAll(*luaEnv_);
}

// Without the library file this does nothing. Otherwise the file's path becomes a search pattern
// for require: C:/game/emmy_core.dll turns into C:/game/?.dll, and Lua puts the module name where
// the ? stands. Backslashes become slashes because a backslash starts an escape in a Lua string.
void LuaManager::AttachDebugger() {
    std::string path = (Engine::Application::dataPath() / kDebuggerLibrary).string();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::replace(path.begin(), path.end(), '\\', '/');
    ReplaceAll(path, "emmy_core", "?");
    ReplaceAll(path, "'", "\\'");  // the path goes into a quoted Lua string
    std::string chunk = fmt::format("package.cpath = package.cpath .. ';{}'\n", path);
    chunk += "local dbg = require('emmy_core')\n";
    chunk += "dbg.tcpListen('localhost', 9967)\n";
    if (Engine::PlayerPrefs::GetInt("emmy_wait_ide", 0) == 1) chunk += "dbg.waitIDE()\n";
    luaEnv_->DoString(chunk, "chunk");
}

void LuaManager::RunEntryScript() {
    const Engine::TextAsset* entry = LuaEntry.get();
    if (!entry) throw std::runtime_error("[LuaManager]LuaEntry is not set");
    luaEnv_->DoString(entry->text(), entry->name());
}

void LuaManager::ReadGlobals() {
    // The functions are read once, so a script that later assigns a new function to one of these
    // globals does not change what is called until the next Initialize. A new GlobalFunction
    // member has to be added to this list and to the one in ClearGlobals.
    for (GlobalFunction* global :
         {&luaUpdate_, &luaFixedUpdate_, &luaLateUpdate_, &luaDestroy_, &luaOnApplicationFocus_,
          &luaOnApplicationPause_, &createLuaComponentByName_}) {
        global->fn = luaEnv_->GetGlobalFunction(global->name);
    }
}

std::optional<std::string> LuaManager::LoadScript(const std::string& moduleName) const {
    try {
        return LuaScriptLoader::Load(moduleName,
                                     {m_cdnConfigFileVersionMap, m_luaAssetsMap.get(), USE_REMOTE_CODE});
    } catch (const std::exception& e) {
        // Nothing may unwind through Lua's searcher.
        Engine::Debug::LogError(fmt::format("[LuaManager]loading {} failed: {}", moduleName, e.what()));
        return std::nullopt;
    }
}

// ---- operations --------------------------------------------------------------------------

LuaTable LuaManager::CreateLuaComponentByName(Engine::GameObject* gameObject, const std::string& typeName) {
    if (!createLuaComponentByName_.fn.ref().isValid()) MissingGlobal(createLuaComponentByName_.name);
    return CallForTable(createLuaComponentByName_.fn, gameObject, typeName);
}

LuaManager::CdnConfigFileVersionMap& LuaManager::ResetCdnConfigFileVersionMap() {
    m_cdnConfigFileVersionMap.clear();
    return m_cdnConfigFileVersionMap;
}

// A path that is not a regular file gives false with no report, while a file that cannot be read
// or compiled is also reported if the error monitor exists. The script is compiled in a scratch
// environment, which leaves the game's own untouched.
bool LuaManager::CheckLuaValid(const std::string& fullPath) {
    try {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(fullPath, ec)) return false;
        std::optional<std::string> bytes = Engine::ReadFile(fullPath);
        if (!bytes) throw std::runtime_error("cannot read the file");
        Crypt::CryptBytes(*bytes);
        Scripting::LuaEnv scratch;
        const int status = scratch.Compile(*bytes, "@" + fullPath);
        scratch.Dispose();
        if (status == 0) return true;
        if (ErrorMonitorLink::exists()) ErrorMonitorLink::Send("net", "lua_ck_f", "", fullPath);
    } catch (const std::exception& e) {
        if (ErrorMonitorLink::exists())
            ErrorMonitorLink::Send("net", "lua_ck_f", "", fullPath + " error: " + e.what());
    }
    return false;
}

std::string LuaManager::HttpGet(const std::string& url) {
    auto request = Engine::WebRequest::Get(url);
    request->SetRequestHeader("Content-Type", "text/html;charset=UTF-8");
    request->SetTimeout(kHttpGetTimeoutSeconds);
    const Engine::WebRequestResult result = request->SendBlocking();
    if (result != Engine::WebRequestResult::Success) {
        throw std::runtime_error(fmt::format("GET {} failed: {}", url, request->error()));
    }
    const auto* body = dynamic_cast<const Engine::DownloadHandlerBuffer*>(request->downloadHandler().get());
    return body ? body->text() : std::string();
}

void LuaManager::HostCallLuaMethod(const std::string& scriptName, const std::string& funcName,
                                   const HostCallArguments& argv) {
    // The joined key is ambiguous, since "ab" with "c" and "a" with "bc" both give "abc", but the
    // call still reaches the right method: each entry holds the global dispatcher, and the two
    // names are passed to it separately.
    const std::string key = scriptName + funcName;
    auto it = _cacheCallLuaFuncDic.find(key);
    if (it == _cacheCallLuaFuncDic.end()) {
        if (!luaEnv_) throw std::logic_error("[LuaManager]HostCallLuaMethod before Initialize");
        Scripting::LuaFunction dispatcher = luaEnv_->GetGlobalFunction("HostCallLuaMethod");
        if (!dispatcher.ref().isValid()) MissingGlobal("HostCallLuaMethod");  // nothing cached
        it = _cacheCallLuaFuncDic.emplace(key, std::move(dispatcher)).first;
    }
    // The call works on a copy because the Lua code may start the manager again, which clears this
    // map and would destroy the entry while it is in use.
    const Scripting::LuaFunction dispatcher = it->second;
    dispatcher.Call(scriptName, funcName, argv);
}

template <typename Step>
void LuaManager::RemoveFirstEqual(std::vector<std::shared_ptr<const Step>>& steps, const Step& step) {
    // The same object is the usual case (a component unregisters what it registered).
    const auto it = std::find_if(steps.begin(), steps.end(),
                                 [&](const auto& s) { return s.get() == &step || s->Equals(step); });
    if (it == steps.end()) return;
    // A running pass may still hold a plain pointer to this step and will invoke it if its turn
    // has not come, so the shared pointer is kept before the entry goes.
    if (runningPasses_ > 0) removedDuringPass_.push_back(*it);
    steps.erase(it);
}

void LuaManager::RegisterUpdate(UpdateStep step) {
    m_rgUpdateActions.push_back(std::move(step));
}

void LuaManager::UnregisterUpdate(const UpdateAction<float>& step) {
    RemoveFirstEqual(m_rgUpdateActions, step);
}

void LuaManager::RegisterUpdatePerSecond(PerSecondStep step) {
    m_rgUpdatePerSecondActions.push_back(std::move(step));
}

void LuaManager::UnregisterUpdatePerSecond(const UpdateAction<>& step) {
    RemoveFirstEqual(m_rgUpdatePerSecondActions, step);
}

void LuaManager::ClearComponentsUpdate() {
    if (runningPasses_ > 0) {
        removedDuringPass_.insert(removedDuringPass_.end(), m_rgUpdateActions.begin(),
                                  m_rgUpdateActions.end());
        removedDuringPass_.insert(removedDuringPass_.end(), m_rgUpdatePerSecondActions.begin(),
                                  m_rgUpdatePerSecondActions.end());
    }
    m_rgUpdateActions.clear();
    m_rgUpdatePerSecondActions.clear();
}

int LuaManager::GetMemory() const {
    if (!luaEnv_ || luaEnv_->isDisposed()) return 0;
    // The product is formed in 64 bits: 2097152 KB is 2147483648 bytes, one more than an int
    // holds, so the result stays at 2147483647.
    const long long bytes = static_cast<long long>(luaEnv_->MemoryKb()) * 1024;
    return static_cast<int>(std::min<long long>(bytes, INT_MAX));
}

// ---- engine steps ------------------------------------------------------------------------

// The snapshot holds plain pointers, so that a pass touches no reference count; whatever is
// removed while a pass runs stays alive until the outermost pass ends.
template <typename Step, typename... Args>
void LuaManager::RunSteps(const std::vector<std::shared_ptr<const Step>>& steps,
                          ScratchListPool<const Step*>& pool, Args... args) {
    typename ScratchListPool<const Step*>::Lease snapshot(pool);
    // Steps registered while the pass runs are not in this list and first run in a later pass.
    for (const auto& step : steps) snapshot.list().push_back(step.get());
    struct Running {
        LuaManager& manager;
        explicit Running(LuaManager& m) : manager(m) { ++manager.runningPasses_; }
        // If passes nest, the count goes 1, 2, 1, 0 and the kept steps are released only at 0. As
        // a destructor, this also runs when a step throws.
        ~Running() {
            if (--manager.runningPasses_ == 0) manager.removedDuringPass_.clear();
        }
    } running(*this);
    auto pass = [&] {
        for (const Step* step : snapshot.list()) {
            if (!StillRunning()) break;
            step->Invoke(args...);
        }
    };
    LuaStepBatch::Run(luaEnv_->state(), pass);
}

// Any stage may destroy or tear down this manager: the later stages are skipped then (the engine
// frees the object only after this call returned).
bool LuaManager::StillRunning() const {
    return initialized_ && isAlive();
}

void LuaManager::Update() {
    if (!initialized_) return;
    const float dt = Engine::Time::deltaTime();
    luaUpdate_.Call(dt);
    if (!StillRunning()) return;
    RunSteps<UpdateAction<float>>(m_rgUpdateActions, updateScratch_, dt);
    if (!StillRunning()) return;
    // m_fDt starts at 1, so a first frame of 0.02 s gives 1.02 and the per-second steps run at
    // once, leaving 0.02. At most one such pass runs per frame: if a long frame brings the sum to
    // 3.5, 2.5 is left over and the next frames catch up.
    m_fDt += dt;
    if (m_fDt > 1.0f) {
        m_fDt -= 1.0f;
        RunSteps<UpdateAction<>>(m_rgUpdatePerSecondActions, perSecondScratch_);
        if (!StillRunning()) return;
        luaEnv_->Tick();
    }
    // This timer adds unscaled time and starts at 1, so the first full collection comes after 29
    // seconds and later ones at intervals of at least 30.
    m_collectGarbageTimer += Engine::Time::unscaledDeltaTime();
    if (m_collectGarbageTimer >= kGarbageCollectSeconds) {
        luaEnv_->FullGc();
        m_collectGarbageTimer = 0;
    }
}

void LuaManager::FixedUpdate() {
    if (initialized_) luaFixedUpdate_.Call();
}

void LuaManager::LateUpdate() {
    if (initialized_) luaLateUpdate_.Call();
}

void LuaManager::OnApplicationFocus(bool hasFocus) {
    if (initialized_) luaOnApplicationFocus_.Call(hasFocus);
}

void LuaManager::OnApplicationPause(bool paused) {
    if (initialized_) luaOnApplicationPause_.Call(paused);
}

// ---- teardown ----------------------------------------------------------------------------

void LuaManager::OnDisable() {
    if (initialized_) TearDown();
}

// However the Lua side fails here, the manager ends torn down, holding no Lua callbacks; a
// disposal that fails is logged and the others go on.
void LuaManager::TearDown() {
    try {
        // The Lua destroy function runs after the behaviours are disposed and the triggers
        // cleared, with initialized_ still true. An entry whose object has gone is skipped.
        for (const Engine::Ref<DisposableBehaviour>& ref : DisposableBehaviour::All()) {
            if (DisposableBehaviour* behaviour = ref.get()) {
                Engine::Runtime::Invoke([behaviour] { behaviour->LuaDispose(); });
            }
        }
        for (const Engine::Ref<LuaEventTrigger>& ref : LuaEventTrigger::All()) {
            if (LuaEventTrigger* trigger = ref.get()) trigger->ClearLuaEvent();
        }
        luaDestroy_.Call();
    } catch (...) {
        FinishTearDown();
        throw;
    }
    FinishTearDown();
}

void LuaManager::FinishTearDown() {
    Engine::Tweens::KillAll(false);
    initialized_ = false;
    ClearGlobals();
}

void LuaManager::ClearGlobals() {
    for (GlobalFunction* global :
         {&luaUpdate_, &luaFixedUpdate_, &luaLateUpdate_, &luaDestroy_, &luaOnApplicationFocus_,
          &luaOnApplicationPause_, &createLuaComponentByName_}) {
        // Only the function is dropped; the name stays, so ReadGlobals can fill the entry again
        // and a late call still names the missing global.
        global->fn = {};
    }
}
