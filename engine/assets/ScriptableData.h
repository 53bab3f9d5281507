#pragma once

#include "engine/core/Object.h"

namespace Engine {

// Base of data assets: plain objects of a registered type whose fields come from a JSON
// document (see DataAssetRegistry). Derive, declare the type's names with VANTLE_TYPE and
// register the fields once.
class ScriptableData : public Object {
    VANTLE_TYPE(ScriptableData, "Engine.ScriptableData")

  public:
    ScriptableData() = default;
};

}  // namespace Engine
