#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"
#include "engine/math/Vector3.h"

namespace TestInput {

// The pointer record of the recording module. The four record fields let a script name a
// virtual target ("!..." path, camera path and position) for a press or drag whose hit cannot be
// found again by path; the module records those instead of the hit and clears them at release.
class OVPointerEventData final : public Engine::PointerEventData {
public:
    using Engine::PointerEventData::PointerEventData;

    void ClearRecordFields() {
        recordTargetPath.clear();
        recordCameraPath.clear();
        recordPosition = {};
        recordTarget = nullptr;
    }

    std::string name = "OVPointerEventData";
    std::string recordTargetPath;
    std::string recordCameraPath;
    Engine::Vector3 recordPosition;
    Engine::Ref<Engine::GameObject> recordTarget;
};

}  // namespace TestInput
