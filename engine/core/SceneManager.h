#pragma once

#include <memory>
#include <string>

#include "engine/core/Runtime.h"

namespace Engine {

// The scene functions of the running engine (see Runtime for when loads take effect).
class SceneManager {
public:
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(std::string_view name);
    static void LoadScene(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    static Event<Scene*, LoadSceneMode>& sceneLoaded();

private:
    static Runtime& Require();
};

}  // namespace Engine
