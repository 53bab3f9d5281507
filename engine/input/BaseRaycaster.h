#pragma once

#include <climits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/RaycastResult.h"

namespace Engine {

class Camera;
class PointerEventData;

// Finds what a pointer is over, for the event system. Enabled raycasters are known to the
// event system's RaycastAll; the order between raycasters comes from their event cameras'
// depths and the two priorities.
class BaseRaycaster : public Behaviour {
    VANTLE_TYPE(BaseRaycaster, "Engine.BaseRaycaster")

public:
    // Appends this raycaster's hits for the pointer, in any order.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    virtual Camera* eventCamera() const = 0;
    virtual int sortOrderPriority() const { return INT_MIN; }
    virtual int renderOrderPriority() const { return INT_MIN; }

    // The enabled raycasters in the order they were enabled.
    static std::vector<BaseRaycaster*> All();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
