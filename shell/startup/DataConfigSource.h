#pragma once

#include <memory>
#include <string>

#include "engine/bundles/ContentOperation.h"

class ResConfigList;

// Where DataResource loads its resource tables from: the content system in the game, a fixture in
// tests. A load that fails carries its reason as the handle's exception.
class DataConfigSource {
public:
    virtual ~DataConfigSource() = default;
    // `key` is a content key, "Assets/DataConfig/<name>.asset".
    virtual Engine::ContentHandle<std::shared_ptr<ResConfigList>> Load(const std::string& key) = 0;
};
