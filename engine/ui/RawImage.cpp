/*
 * Holds a texture and a UV rectangle, marks the vertices dirty when either changes, and turns them
 * into a four-vertex quad in the graphic's colour when the mesh is populated.
 */
#include "engine/ui/RawImage.h"

#include "engine/assets/Texture2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {

void RawImage::Register() {
    auto builder = ComponentRegistry::Register<RawImage>();
    AddGraphicFields(builder);
}

void RawImage::SetTexture(std::shared_ptr<Texture2D> texture) {
    texture_ = std::move(texture);
    SetVerticesDirty();
}

void RawImage::SetUvRect(Rect rect) {
    uvRect_ = rect;
    SetVerticesDirty();
}

// With both anchors equal the size is sizeDelta alone, whatever the parent's size. A 256 by 128
// texture with a uvRect 0.5 wide and 1 high gives 128 by 128. Without a texture the anchors stay
// as they were.
void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture_ || !rt) return;
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({static_cast<float>(texture_->width()) * uvRect_.width,
                      static_cast<float>(texture_->height()) * uvRect_.height});
    SetAllDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    const Rect r = GetPixelAdjustedRect();
    const Rect& uv = uvRect_;
    const Color32 c = ToColor32(color());
    vh.Clear();
    // The triangles below index these corners by the order they are added and share the diagonal
    // from 0 to 2.
    vh.AddVert({r.xMin(), r.yMin(), 0}, c, {uv.xMin(), uv.yMin()});
    vh.AddVert({r.xMin(), r.yMax(), 0}, c, {uv.xMin(), uv.yMax()});
    vh.AddVert({r.xMax(), r.yMax(), 0}, c, {uv.xMax(), uv.yMax()});
    vh.AddVert({r.xMax(), r.yMin(), 0}, c, {uv.xMax(), uv.yMin()});
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

}  // namespace Engine
