#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

// What the restart window needs from subsystems that fill these in when they start: the game-text
// model's texts, the boot manager's content re-check and restart, and the asset loader's template
// instantiation. Each is empty until installed (an empty function removes it again). Main thread.
class RestartWindowSeams {
public:
    // The text of a key; nothing when there is no game-text model.
    using TextLookup = std::function<std::optional<std::string>(const std::string& key)>;
    // CheckRemoteHotfixRestart of the boot manager.
    using ContentRestart = std::function<void()>;
    using Loaded = std::function<void(Engine::GameObject* instance)>;
    // Instantiates the template by content key under `parent`, at the origin with no rotation, as a
    // releasable instance; calls `done` with it, or with null when it cannot be loaded.
    using TemplateLoader =
        std::function<void(const std::string& key, Engine::Transform* parent, Loaded done)>;

    static void InstallGameText(TextLookup lookup);
    static void InstallContentRestart(ContentRestart restart);
    static void InstallTemplateLoader(TemplateLoader loader);

    // GetText of the game-text model, or the key itself without one.
    static std::string Text(const std::string& key);
    // False (and logged) while the boot manager has not installed its restart.
    static bool RestartContent();
    // Without an installed loader: the package's built-in copy of the template (Resources, the key
    // without "Assets/" and ".prefab"), instantiated at once.
    static void LoadTemplate(const std::string& key, Engine::Transform* parent, Loaded done);

    static void ResetForTests();
};
