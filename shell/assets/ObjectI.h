#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// Copies scene objects and numbers the copies of each source: "<copy name>_0", "_1", ...
class ObjectI {
public:
    // The copy, named after its name with the next number of its source; the name is logged.
    static Engine::GameObject* Instantiate(Engine::Object* originalGo);
    // The same under parent, not logged.
    static Engine::GameObject* Instantiate(Engine::Object* originalGo, Engine::Transform* parent);
    // Numbering starts again at 0.
    static void OnRestartGame() { s_DictionaryNameIndex.clear(); }

private:
    static Engine::GameObject* Copy(Engine::Object* originalGo, Engine::Transform* parent);
    static std::string AddUseGo(int id);

    static inline std::map<int, std::int64_t> s_DictionaryNameIndex;
};
