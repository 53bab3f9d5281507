/*
 * Keeps three replaceable functions in one shared slot and routes the restart window's needs
 * through them. Each call checks whether its function is installed and otherwise falls back: Text
 * returns the key, RestartContent logs and returns false, and LoadTemplate uses the built-in
 * resource.
 */
#include "shell/diagnostics/RestartWindowSeams.h"

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"

namespace {

struct Seams {
    RestartWindowSeams::TextLookup text;
    RestartWindowSeams::ContentRestart restart;
    RestartWindowSeams::TemplateLoader loader;
};

// Built on first use, so an installer may run before other globals are initialised.
Seams& Installed() {
    static Seams seams;
    return seams;
}

// "Assets/Prefabs/Window/X.prefab" -> "Prefabs/Window/X", the built-in resource path.
std::string BuiltInPathOf(std::string key) {
    constexpr std::string_view kAssets = "Assets/";
    constexpr std::string_view kPrefab = ".prefab";
    if (key.starts_with(kAssets)) key.erase(0, kAssets.size());
    if (key.ends_with(kPrefab)) key.erase(key.size() - kPrefab.size());
    return key;
}

void LoadBuiltIn(const std::string& key, Engine::Transform* parent, const RestartWindowSeams::Loaded& done) {
    const auto prefab = Engine::Resources::Load<Engine::GameObject>(BuiltInPathOf(key));
    if (!prefab) {
        Engine::Debug::LogWarning("[CSErrorLog]no template " + key);
        // The callback also runs on failure, so a caller waiting for the window always hears back.
        done(nullptr);
        return;
    }
    Engine::GameObject* instance = Engine::Instantiate(prefab.get(), parent);
    // Set after parenting, so the instance sits at the parent's origin whatever position and
    // rotation the prefab stores.
    instance->transform()->SetLocalPosition({0, 0, 0});
    instance->transform()->SetLocalRotation(Engine::Quaternion::identity());
    done(instance);
}

}  // namespace

void RestartWindowSeams::InstallGameText(TextLookup lookup) { Installed().text = std::move(lookup); }

void RestartWindowSeams::InstallContentRestart(ContentRestart restart) { Installed().restart = std::move(restart); }

void RestartWindowSeams::InstallTemplateLoader(TemplateLoader loader) { Installed().loader = std::move(loader); }

std::string RestartWindowSeams::Text(const std::string& key) {
    // Works on a copy, so a lookup that installs or removes a function while running does not
    // destroy the one being executed. The two functions below do the same.
    const TextLookup lookup = Installed().text;
    if (!lookup) return key;
    return lookup(key).value_or(key);
}

bool RestartWindowSeams::RestartContent() {
    const ContentRestart restart = Installed().restart;
    if (!restart) {
        Engine::Debug::LogWarning("[CSErrorLog]no boot manager to restart the game");
        return false;
    }
    restart();
    return true;
}

void RestartWindowSeams::LoadTemplate(const std::string& key, Engine::Transform* parent, Loaded done) {
    const TemplateLoader loader = Installed().loader;
    if (loader) {
        loader(key, parent, std::move(done));
    } else {
        // Here done has already run when LoadTemplate returns; an installed loader may choose
        // another moment, so callers should not rely on either order.
        LoadBuiltIn(key, parent, done);
    }
}

void RestartWindowSeams::ResetForTests() { Installed() = {}; }
