#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"
#include "engine/ui/ICanvasRaycastFilter.h"

namespace Engine {

class Camera;
class Graphic;
class RectTransform;

// Clips the graphics below it (and its own) to its rectangle, as seen on the screen: pixels
// outside are not drawn and pointer hits outside are refused. Masks nest: a graphic is clipped
// to the intersection of every enabled mask above it, up to its sorting canvas. The clip is the
// screen-space box of the mask's corners, so it is exact for rectangles facing the camera.
class RectMask2D final : public Behaviour, public ICanvasRaycastFilter {
    VANTLE_TYPE(RectMask2D, "Engine.RectMask2D")

public:
    static void Register();

    RectTransform* rectTransform() const;
    // The mask's rectangle in screen pixels through camera (none: overlay, world = pixels).
    Rect ScreenRect(const Camera* camera) const;
    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) override;

    // The pixels a graphic may draw into: the intersection of its masks' screen rects;
    // nothing when no mask clips it.
    static std::optional<Rect> ClipRectFor(const Graphic& graphic, const Camera* camera);
    // False when the graphic's rect lies wholly outside the clip (a masked list's far rows),
    // so that drawing may skip it; as masks do, this goes by the rect, not the mesh.
    static bool MayShow(const Graphic& graphic, const Rect& clip, const Camera* camera);

private:
    // The screen-space box of a rect's corners.
    static Rect ScreenBox(const RectTransform& rect, const Camera* camera);
};

}  // namespace Engine
