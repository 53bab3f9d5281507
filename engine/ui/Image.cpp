/*
 * Turns a sprite, or a plain colour when there is none, into quads for the UI mesh. OnPopulateMesh
 * picks a builder by type; the builders work out rects in local units with matching UV rects, and
 * AddQuad emits the vertices. pixelsPerUnit converts sprite pixels to rect units, and the
 * preferred sizes, borders, tiles and native size all go through it, so they scale together.
 * Setters for the drawing options store the value and mark the vertices dirty.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {
namespace {

// Upper limit on the quads AddTiled emits; at four vertices each that is 16384 vertices.
constexpr int kMaxTiles = 4096;

}  // namespace

void Image::Register() {
    auto builder = ComponentRegistry::Register<Image>();
    AddGraphicFields(builder)
        .Field("type", &Image::type_)
        .Field("preserveAspect", &Image::preserveAspect_)
        .Field("fillCenter", &Image::fillCenter_)
        .Field("fillMethod", &Image::fillMethod_)
        .Field("fillOrigin", &Image::fillOrigin_)
        .Field("fillAmount", &Image::fillAmount_);
}

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    SetLayoutDirty();
}

void Image::SetType(Type type) {
    type_ = type;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool value) {
    preserveAspect_ = value;
    SetVerticesDirty();
}

void Image::SetFillCenter(bool value) {
    fillCenter_ = value;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
    fillMethod_ = method;
    SetVerticesDirty();
}

void Image::SetFillOrigin(FillOrigin origin) {
    fillOrigin_ = origin;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
    SetVerticesDirty();
}

const Texture2D* Image::mainTexture() const {
    return sprite_ ? sprite_->texture().get() : nullptr;
}

// A sprite at 200 pixels per unit on a canvas with reference 100 gives 2, so 100 sprite pixels
// cover 50 units. Without a sprite or canvas its side counts as 100, and a reference of zero or
// less gives 1 instead of being divided by.
float Image::pixelsPerUnit() const {
    const float spritePpu = sprite_ ? sprite_->pixelsPerUnit() : 100.0f;
    const Canvas* c = canvas();
    const float reference = c ? c->referencePixelsPerUnit() : 100.0f;
    return reference > 0 ? spritePpu / reference : 1.0f;
}

float Image::preferredWidth() const {
    if (!sprite_) return 0;
    // For sliced and tiled images only the borders count, so a sprite with no border prefers 0.
    if (type_ == Type::Sliced || type_ == Type::Tiled) {
        return (sprite_->border().left + sprite_->border().right) / pixelsPerUnit();
    }
    return sprite_->rect().width / pixelsPerUnit();
}

float Image::preferredHeight() const {
    if (!sprite_) return 0;
    if (type_ == Type::Sliced || type_ == Type::Tiled) {
        return (sprite_->border().bottom + sprite_->border().top) / pixelsPerUnit();
    }
    return sprite_->rect().height / pixelsPerUnit();
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite_ || !rt) return;
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(sprite_->rect().size() / pixelsPerUnit());
    SetAllDirty();
}

// Normalises the sprite's pixel rect by its texture size: a 64x64 sprite at (64, 32) in a 256x128
// texture gives {0.25, 0.25, 0.25, 0.5}. The full range without a sprite lets AddFilled work
// unchanged.
Rect Image::SpriteUV() const {
    if (!sprite_) return {0, 0, 1, 1};
    const auto w = static_cast<float>(sprite_->texture()->width());
    const auto h = static_cast<float>(sprite_->texture()->height());
    const Rect& r = sprite_->rect();
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

// The rect, shrunk to the sprite's aspect around the pivot when asked.
Rect Image::DrawingRect() const {
    Rect r = GetPixelAdjustedRect();
    if (!preserveAspect_ || !sprite_ || sprite_->rect().height <= 0 || r.height <= 0) return r;
    const float spriteRatio = sprite_->rect().width / sprite_->rect().height;
    const Vector2 pivot = rectTransform()->pivot();
    if (spriteRatio > r.width / r.height) {
        const float height = r.width / spriteRatio;
        r.y += (r.height - height) * pivot.y;
        r.height = height;
    } else {
        // A square sprite in a 200x100 rect becomes 100 wide; with pivot x 0.5 it moves right by
        // 50 and so stays centred.
        const float width = r.height * spriteRatio;
        r.x += (r.width - width) * pivot.x;
        r.width = width;
    }
    return r;
}

void Image::AddQuad(VertexHelper& vh, const Rect& r, const Rect& uv) const {
    const Color32 c = ToColor32(color());
    // Triangle indices count from the start of the whole mesh, so each quad is offset by the
    // vertices already there.
    const int start = vh.currentVertCount();
    vh.AddVert({r.xMin(), r.yMin(), 0}, c, {uv.xMin(), uv.yMin()});
    vh.AddVert({r.xMin(), r.yMax(), 0}, c, {uv.xMin(), uv.yMax()});
    vh.AddVert({r.xMax(), r.yMax(), 0}, c, {uv.xMax(), uv.yMax()});
    vh.AddVert({r.xMax(), r.yMin(), 0}, c, {uv.xMax(), uv.yMin()});
    vh.AddTriangle(start, start + 1, start + 2);
    vh.AddTriangle(start + 2, start + 3, start);
}

void Image::AddSliced(VertexHelper& vh) const {
    const Rect r = GetPixelAdjustedRect();
    const SpriteBorder& b = sprite_->border();
    const float ppu = pixelsPerUnit();
    float left = b.left / ppu, right = b.right / ppu, bottom = b.bottom / ppu, top = b.top / ppu;
    // Borders wider than the rect shrink in proportion.
    if (left + right > r.width && left + right > 0) {
        // Borders of 80 and 40 in a width of 60 give 0.5, so they become 40 and 20 and the middle
        // column is empty.
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const Rect uv = SpriteUV();
    const float texW = uv.width / sprite_->rect().width;
    const float texH = uv.height / sprite_->rect().height;
    const float xs[] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    // The UV cuts use the sprite's own border in pixels, not the shrunk one, so a squeezed border
    // still shows all of its art.
    const float us[] = {uv.xMin(), uv.xMin() + b.left * texW, uv.xMax() - b.right * texW, uv.xMax()};
    const float vs[] = {uv.yMin(), uv.yMin() + b.bottom * texH, uv.yMax() - b.top * texH, uv.yMax()};
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (!fillCenter_ && x == 1 && y == 1) continue;
            const Rect cell{xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]};
            // Skips cells with no extent, from a missing border side or from borders that fill the
            // rect.
            if (cell.width <= 0 || cell.height <= 0) continue;
            AddQuad(vh, cell, {us[x], vs[y], us[x + 1] - us[x], vs[y + 1] - vs[y]});
        }
    }
}

void Image::AddTiled(VertexHelper& vh) const {
    const Rect r = GetPixelAdjustedRect();
    const Rect uv = SpriteUV();
    const float tileW = sprite_->rect().width / pixelsPerUnit();
    const float tileH = sprite_->rect().height / pixelsPerUnit();
    // The zero checks come first so that the divisions can't run on an empty tile.
    if (tileW <= 0 || tileH <= 0 || std::ceil(r.width / tileW) * std::ceil(r.height / tileH) > kMaxTiles) {
        AddQuad(vh, r, uv);  // too many tiles to be meant: stretch instead
        return;
    }
    for (float y = r.yMin(); y < r.yMax(); y += tileH) {
        const float h = std::min(tileH, r.yMax() - y);
        for (float x = r.xMin(); x < r.xMax(); x += tileW) {
            const float w = std::min(tileW, r.xMax() - x);
            // The last tile in a row or column is cut, not squeezed: tiles of 40 in a width of 100
            // give 40, 40 and 20, the last with half the UV width.
            AddQuad(vh, {x, y, w, h}, {uv.x, uv.y, uv.width * w / tileW, uv.height * h / tileH});
        }
    }
}

void Image::AddFilled(VertexHelper& vh) const {
    if (fillAmount_ <= 0) return;
    Rect r = DrawingRect();
    Rect uv = SpriteUV();
    const bool fromEnd = fillOrigin_ == FillOrigin::End;
    if (fillMethod_ == FillMethod::Horizontal) {
        const float w = r.width * fillAmount_;
        const float u = uv.width * fillAmount_;
        if (fromEnd) {
            // The position moves before the width is set, since xMax() needs the old width. At
            // 0.25 of a 200-wide rect, x moves by 150 and the width becomes 50; the UVs shrink
            // alike, so the sprite is revealed, not stretched.
            r.x = r.xMax() - w;
            uv.x = uv.xMax() - u;
        }
        r.width = w;
        uv.width = u;
    } else {
        const float h = r.height * fillAmount_;
        const float v = uv.height * fillAmount_;
        if (fromEnd) {
            r.y = r.yMax() - h;
            uv.y = uv.yMax() - v;
        }
        r.height = h;
        uv.height = v;
    }
    AddQuad(vh, r, uv);
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    // Has to precede the switch: the sliced and tiled builders read sprite_ unchecked. Filled
    // still works without one, and the other types become one quad.
    if (!sprite_) {
        if (type_ == Type::Filled) {
            AddFilled(vh);
        } else {
            AddQuad(vh, DrawingRect(), {0, 0, 1, 1});
        }
        return;
    }
    const SpriteBorder& b = sprite_->border();
    const bool hasBorder = b.left + b.right + b.top + b.bottom > 0;
    switch (type_) {
        case Type::Simple:
            AddQuad(vh, DrawingRect(), SpriteUV());
            break;
        case Type::Sliced:
            // Without a border the sprite is stretched over the full rect; preserveAspect plays no
            // part here, nor in AddSliced or AddTiled.
            if (hasBorder)
                AddSliced(vh);
            else
                AddQuad(vh, GetPixelAdjustedRect(), SpriteUV());
            break;
        case Type::Tiled:
            AddTiled(vh);
            break;
        case Type::Filled:
            AddFilled(vh);
            break;
    }
}

}  // namespace Engine
