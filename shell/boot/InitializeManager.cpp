/*
 * Start runs one coroutine that loads the data tables, asks the content system for the script
 * locations and starts a load for each. The load callbacks and the coroutine share a Pending
 * object: callbacks fill it and lower its count, and the coroutine polls that count once a frame.
 * When it reaches zero the results move into the members, and either the error window opens or the
 * scripts go to LuaManager.
 */
#include "shell/boot/InitializeManager.h"

#include <fmt/format.h>

#include "engine/assets/TextAsset.h"
#include "engine/bundles/ContentSystem.h"
#include "engine/core/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "scripting/lua/LuaException.h"
#include "shell/assets/Crypt.h"
#include "shell/boot/ApplicationManager.h"
#include "shell/boot/PreInitView.h"
#include "shell/boot/WhenDone.h"
#include "shell/startup/DataResource.h"

// Held by shared_ptr because both the coroutine and the load callbacks use it. The script map has
// its own pointer so that it can be handed to Lua without copying.
struct InitializeManager::Pending {
    std::shared_ptr<LuaManager::LuaAssetsMap> scripts = std::make_shared<LuaManager::LuaAssetsMap>();
    std::vector<std::shared_ptr<Engine::Object>> assets;
    std::vector<std::string> failed;
    int count = 0;
};

void InitializeManager::Register() {
    Engine::ComponentRegistry::Register<InitializeManager>();
}

void InitializeManager::Start() {
    Initialize();
}

void InitializeManager::Initialize() {
    StartCoroutine(LoadVitalAssets());
}

Engine::Routine InitializeManager::LoadVitalAssets() {
    auto pending = std::make_shared<Pending>();
    co_await DataResource::LoadDataConfig();

    Engine::ContentSystem* content = Engine::ContentSystem::Current();
    if (!content) throw std::runtime_error("[InitializeManager] there is no content system");
    auto locations = content->LoadResourceLocations(kLuaLabel);
    co_await locations;
    if (locations->status() == Engine::OperationStatus::Succeeded) {
        // The full count must be set before the first load starts, since WhenDone may run its
        // callback at once and lower it. With three scripts and one failure it still goes 3, 2, 1,
        // 0, leaving two scripts and one failed key.
        pending->count = static_cast<int>(locations->result().size());
        for (const Engine::ResourceLocation& location : locations->result()) LoadScript(location.primaryKey, pending);
    } else {
        Engine::Debug::LogError("[InitializeManager] the locations of \"Lua\" did not load: " + locations->error());
        // The label stands in the list for the whole set; count stays 0, so the wait below is
        // skipped and the failure branch is taken.
        pending->failed.emplace_back(kLuaLabel);
    }
    while (pending->count >= 1) co_await Engine::NextFrame{};

    // The assets can go here because the map holds its own copies of the script bytes.
    for (const auto& asset : pending->assets) content->Release(*asset);
    scriptCount_ = pending->scripts->size();
    failed_ = std::move(pending->failed);
    if (!failed_.empty()) {
        ReportMissingScripts();
        co_return;
    }
    Engine::Debug::Log(fmt::format("[InitializeManager] {} Lua scripts loaded", scriptCount_));
    StartLua(std::move(pending->scripts));
}

// Every load settles the count, whether its asset arrived or not.
void InitializeManager::LoadScript(const std::string& key, const std::shared_ptr<Pending>& pending) {
    auto load = Engine::ContentSystem::Current()->LoadAsset(key, Engine::AssetProduct::TextAsset);
    WhenDone(load, [load, key, pending] {
        // Lowered before any return, otherwise a failed script would leave the coroutine waiting
        // forever.
        --pending->count;
        const auto* text = load->status() == Engine::OperationStatus::Succeeded
                               ? dynamic_cast<const Engine::TextAsset*>(load->result().get())
                               : nullptr;
        if (!text) {
            Engine::Debug::LogError("Addressables load lua " + key + " failed");
            pending->failed.push_back(key);
            // An asset that loaded but is not a TextAsset still has to be released with the
            // others.
            if (load->status() == Engine::OperationStatus::Succeeded) pending->assets.push_back(load->result());
            return;
        }
        pending->assets.push_back(load->result());
        // Deciphering works in place, so it is done on a copy and not on the asset's text.
        std::string bytes(text->text());
        Crypt::CryptBytes(bytes);
        (*pending->scripts)[key] = std::move(bytes);
    });
}

// Needs a non-empty failed_, because the message reads its first key.
void InitializeManager::ReportMissingScripts() const {
    Engine::Debug::LogError(fmt::format("[InitializeManager] {} Lua script(s) did not load; the game does not start "
                                        "without the full set (first: {})",
                                        failed_.size(), failed_.front()));
    ApplicationManager* manager = ApplicationManager::Instance();
    if (manager) manager->preInitView()->OpenNetworkErrorWindow();
}

void InitializeManager::StartLua(std::shared_ptr<const LuaManager::LuaAssetsMap> scripts) {
    LuaManager* lua = LuaManager::Instance();
    if (!lua) {
        Engine::Debug::LogError("[InitializeManager] there is no LuaManager to start");
        return;
    }
    try {
        lua->Initialize(std::move(scripts));
    } catch (const Scripting::LuaException& e) {
        Engine::Debug::Write(Engine::LogType::Error, "[LuaManager] the game's Lua did not start: " + e.message(),
                             e.traceback());
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("[LuaManager] the game's Lua did not start: ") + e.what());
    }
}
