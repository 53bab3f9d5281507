#pragma once

#include <string>

#include "engine/scene/ContentRef.h"

// One entry of a resource table: the short name the scripts ask for, the asset's content key
// ("Assets/...") and, optionally, a direct reference to the asset by content id.
class ResConfig {
public:
    std::string shortName;
    std::string fileKey;
    Engine::ContentRef assetReference;

    // Authoring-time tools; the running game has no content project to read, so they leave the entry
    // as it is. Kept so that scripts calling them keep working.
    void UpdateFileKey() {}
    void UpdateAssetReference() {}
};
