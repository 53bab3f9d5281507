#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "scripting/lua/LuaEnv.h"
#include "shell/lua/HostCallArgument.h"
#include "shell/lua/LuaTable.h"
#include "shell/lua/ScratchListPool.h"
#include "shell/lua/UpdateAction.h"

// Owns the game's Lua environment: creates it, finds script text for require, runs the entry
// script, forwards frame steps, focus, pause and its own teardown to fixed global Lua functions,
// runs the update lists of Lua components, and collects garbage periodically. A component on a
// kept scene object; the newest manager wins. Main thread only (docs/lua-host.md).
class LuaManager final : public Engine::Behaviour {
    VANTLE_TYPE(LuaManager, "LuaManager")

public:
    // Packaged scripts by asset address ("Assets/Scripts/Lua/" + module + ".lua.bytes"), deciphered.
    using LuaAssetsMap = std::unordered_map<std::string, std::string>;
    // Names (module + ".lua.bytes") whose downloaded copy is used; only the keys count.
    using CdnConfigFileVersionMap = std::unordered_map<std::string, bool>;
    using UpdateStep = UpdateActionPtr<float>;
    using PerSecondStep = UpdateActionPtr<>;

    static constexpr float kGarbageCollectSeconds = 30.0f;
    // HttpGet blocks the main thread; it serves developer builds only.
    static constexpr double kHttpGetTimeoutSeconds = 10.0;

    ~LuaManager() override;

    // The live manager, or null.
    static LuaManager* Instance();

    // The entry script (plain Lua source), run by Initialize under the asset's name.
    Engine::Ref<Engine::TextAsset> LuaEntry;
    // Kept for the scripts; nothing in the shell acts on it.
    bool disposeLuaEnvWhenDestroy = false;
    // Developer switch for remote script code (test builds only).
    bool USE_REMOTE_CODE = false;

    Scripting::LuaEnv* luaEnv() const { return luaEnv_.get(); }
    bool Initialized() const { return initialized_; }

    // Creates the environment and starts the game: the JSON module, the loader, the entry script,
    // the global callbacks, then the global "Awake". A Lua error propagates as LuaException.
    void Initialize(std::shared_ptr<const LuaAssetsMap> luaAssetsMap);
    // A new instance table of the Lua class typeName from the global factory (empty when the
    // factory gives no table).
    LuaTable CreateLuaComponentByName(Engine::GameObject* gameObject, const std::string& typeName);
    // Clears the map and returns it, live, for Lua to fill.
    CdnConfigFileVersionMap& ResetCdnConfigFileVersionMap();
    CdnConfigFileVersionMap& cdnConfigFileVersionMap() { return m_cdnConfigFileVersionMap; }
    // Syntax check of an enciphered script file. Never throws; failures go to the error monitor.
    static bool CheckLuaValid(const std::string& fullPath);
    // A plain synchronous GET of the body as text; throws std::runtime_error when it fails.
    static std::string HttpGet(const std::string& url);
    // Calls the global "HostCallLuaMethod"(scriptName, funcName, argv), read once per key.
    void HostCallLuaMethod(const std::string& scriptName, const std::string& funcName,
                           const HostCallArguments& argv);

    // Append / remove the first equal entry. Duplicates are allowed.
    void RegisterUpdate(UpdateStep step);
    void UnregisterUpdate(const UpdateAction<float>& step);
    void RegisterUpdatePerSecond(PerSecondStep step);
    void UnregisterUpdatePerSecond(const UpdateAction<>& step);
    void ClearComponentsUpdate();
    std::size_t updateCount() const { return m_rgUpdateActions.size(); }
    std::size_t updatePerSecondCount() const { return m_rgUpdatePerSecondActions.size(); }
    // Lua memory in bytes; 0 without an environment.
    int GetMemory() const;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

private:
    // A global Lua function read at initialisation; calling an absent one is an error naming it.
    struct GlobalFunction {
        const char* name = "";
        Scripting::LuaFunction fn;

        template <typename... Args>
        void Call(const Args&... args) const;
    };

    // The module loader's lookup (downloaded, remote, packaged copy).
    std::optional<std::string> LoadScript(const std::string& moduleName) const;
    void CreateEnvironment();
    void AttachDebugger();
    void RunEntryScript();
    void ReadGlobals();
    void TearDown();
    bool StillRunning() const;
    void FinishTearDown();
    void ClearGlobals();
    template <typename Step, typename... Args>
    void RunSteps(const std::vector<std::shared_ptr<const Step>>& steps, ScratchListPool<const Step*>& pool,
                  Args... args);
    template <typename Step>
    void RemoveFirstEqual(std::vector<std::shared_ptr<const Step>>& steps, const Step& step);

    std::unique_ptr<Scripting::LuaEnv> luaEnv_;
    std::shared_ptr<const LuaAssetsMap> m_luaAssetsMap;
    CdnConfigFileVersionMap m_cdnConfigFileVersionMap;
    bool initialized_ = false;
    float m_fDt = 1.0f;
    float m_collectGarbageTimer = 1.0f;

    GlobalFunction luaUpdate_{"LuaUpdate", {}};
    GlobalFunction luaFixedUpdate_{"LuaFixedUpdate", {}};
    GlobalFunction luaLateUpdate_{"LuaLateUpdate", {}};
    GlobalFunction luaDestroy_{"LuaDestroy", {}};
    GlobalFunction luaOnApplicationFocus_{"LuaOnApplicationFocus", {}};
    GlobalFunction luaOnApplicationPause_{"LuaOnApplicationPause", {}};
    GlobalFunction createLuaComponentByName_{"CreateLuaComponentByName", {}};
    std::unordered_map<std::string, Scripting::LuaFunction> _cacheCallLuaFuncDic;

    std::vector<UpdateStep> m_rgUpdateActions;
    std::vector<PerSecondStep> m_rgUpdatePerSecondActions;
    // A pass walks plain pointers; steps removed while one runs are kept here until it ends.
    ScratchListPool<const UpdateAction<float>*> updateScratch_;
    ScratchListPool<const UpdateAction<>*> perSecondScratch_;
    int runningPasses_ = 0;
    std::vector<std::shared_ptr<const Engine::HandlerIdentity>> removedDuringPass_;
};
