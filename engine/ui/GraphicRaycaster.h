#pragma once

#include "engine/input/BaseRaycaster.h"

namespace Engine {

class Canvas;

// Hits the graphics of the canvas on its object (not those of nested canvases, which need
// their own raycaster): enabled graphics with raycastTarget set whose rect contains the point
// and that no ray cast filter refuses, top-most first. Graphics facing away from the event
// camera are skipped unless ignoreReversedGraphics is off.
class GraphicRaycaster final : public BaseRaycaster {
    VANTLE_TYPE(GraphicRaycaster, "Engine.GraphicRaycaster")

public:
    static void Register();

    bool ignoreReversedGraphics() const { return ignoreReversedGraphics_; }
    void SetIgnoreReversedGraphics(bool value) { ignoreReversedGraphics_ = value; }

    Canvas* canvas() const;
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
    // Overlay canvases sort by their sorting order and then their draw order.
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;

private:
    bool ignoreReversedGraphics_ = true;
};

}  // namespace Engine
