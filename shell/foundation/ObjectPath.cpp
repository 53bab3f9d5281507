/*
 * Climbs from the object to its root collecting names, then appends them in reverse so that the
 * root comes first.
 */
#include "shell/foundation/ObjectPath.h"

#include <vector>

#include "engine/core/GameObject.h"

std::string GetObjectPath(const Engine::GameObject* obj) {
    std::vector<const std::string*> names;
    for (const Engine::GameObject* at = obj; at; at = at->parent()) names.push_back(&at->name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += "/" + **it;
    return path;
}
