#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine {

class Camera;
class CanvasScaler;
class Graphic;
class RectTransform;

// The root of a UI tree. A root canvas drives its RectTransform: in screen-space overlay it
// spans the screen in pixels (scaled by the scale factor), in screen-space camera it is placed
// at planeDistance in front of its camera and fills its view; in world space it is left alone.
// A nested canvas draws with its parent's settings unless it overrides sorting, which makes it
// sort (and draw) on its own.
class Canvas final : public Behaviour {
    VANTLE_TYPE(Canvas, "Engine.Canvas")

public:
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
    // Vertex channels beyond position, colour and uv0 that the canvas passes to shaders.
    enum ShaderChannels : int {
        None = 0,
        TexCoord1 = 1,
        TexCoord2 = 2,
        TexCoord3 = 4,
        Normal = 8,
        Tangent = 16
    };

    static void Register();

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    Camera* worldCamera() const { return worldCamera_.get(); }
    void SetWorldCamera(Camera* camera);
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance) { planeDistance_ = distance; }
    // A nested canvas that does not override sorting reports its root's.
    int sortingOrder() const;
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    int sortingLayerID() const;
    void SetSortingLayerID(int layer) { sortingLayerID_ = layer; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }
    // A root canvas with an enabled CanvasScaler takes the scaler's; a nested one its root's.
    float scaleFactor() const;
    void SetScaleFactor(float factor) { scaleFactor_ = factor; }
    float referencePixelsPerUnit() const;
    void SetReferencePixelsPerUnit(float ppu) { referencePixelsPerUnit_ = ppu; }
    int additionalShaderChannels() const { return additionalShaderChannels_; }
    void SetAdditionalShaderChannels(int channels) { additionalShaderChannels_ = channels; }

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Itself when root or overriding sorting, else the canvas above that sorts it.
    Canvas* sortingCanvas() const;
    // The root's mode; a screen-space camera canvas without a camera works as an overlay.
    RenderMode effectiveRenderMode() const;
    // The camera events and drawing go through: none for an overlay.
    Camera* eventCamera() const;
    // Position of this canvas's sorting canvas in the frame's draw order.
    int renderOrder() const;
    RectTransform* rectTransform() const;

    // The enabled graphics this sorting canvas draws, in drawing order (a graphic's depth is
    // its index here); nested canvases that sort on their own are left out.
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    // Every active sorting canvas in drawing order: canvases seen by cameras by camera depth,
    // overlays last; then by sorting layer and order; then in hierarchy order.
    static std::vector<Canvas*> SortedCanvases();

    // Places a root canvas for the current screen (and camera).
    void UpdateRootTransform();
    // Brings every canvas up to date before ray casts and drawing: root transforms, then
    // pending layout.
    static void ForceUpdateCanvases();
    // Raised by the renderer right before it draws the canvases.
    static Event<>& willRenderCanvases();

    void Awake() override;
    void OnEnable() override;

private:
    CanvasScaler* activeScaler() const;
    Canvas* ParentCanvas() const;

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100;
    int sortingOrder_ = 0;
    int sortingLayerID_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1;
    float referencePixelsPerUnit_ = 100;
    int additionalShaderChannels_ = None;
};

}  // namespace Engine
