#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIVertex.h"

namespace Engine {

class Camera;
class Canvas;
class Material;
class RectTransform;
class Texture2D;
class VertexHelper;

// Something a canvas draws: a mesh in its rect, a colour, a material and a texture (none
// means plain white). The mesh is built by OnPopulateMesh, then rewritten by the object's
// enabled mesh modifiers; it is kept until the graphic is marked dirty or its rect changes.
// Ray casts hit a graphic whose raycastTarget is set and that no filter above refuses.
class Graphic : public Behaviour {
    VANTLE_TYPE(Graphic, "Engine.Graphic")

public:
    Graphic();
    ~Graphic() override;

    Color color() const { return color_; }
    void SetColor(Color color);
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }
    // The material set, else the default UI material.
    std::shared_ptr<Material> material() const;
    void SetMaterial(std::shared_ptr<Material> material);
    static const std::shared_ptr<Material>& defaultGraphicMaterial();
    virtual const Texture2D* mainTexture() const { return nullptr; }
    // A colour the renderer multiplies in on top of the vertex colours: the selectable
    // transitions' tint.
    Color tintColor() const { return tint_; }
    void SetTintColor(Color tint) { tint_ = tint; }

    RectTransform* rectTransform() const;
    // The nearest enabled canvas on this object or above.
    Canvas* canvas() const;
    // Index in the drawing order of its sorting canvas; -1 when it is not drawn.
    int depth() const;

    void SetVerticesDirty() { verticesDirty_ = true; }
    // Also marks the layout for a rebuild.
    void SetLayoutDirty();
    void SetAllDirty();

    // The mesh in local space, rebuilt when needed.
    const UIMesh& mesh();
    Rect GetPixelAdjustedRect() const;

    // False when a ray cast filter on this object or above refuses the point (a canvas group
    // that blocks no ray casts among them), up to a canvas that overrides sorting.
    virtual bool Raycast(Vector2 screenPoint, Camera* eventCamera) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Default: one quad over the rect in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // True when something the mesh was built from changed behind the graphic's back.
    virtual bool MeshOutdated() const { return false; }
    static Color32 ToColor32(Color c);
    // Adds the serialised fields every graphic has to a subclass's registration.
    template <typename Builder>
    static Builder& AddGraphicFields(Builder& builder) {
        return builder.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_);
    }

private:
    void RebuildMesh();

    Color color_ = Color::white();
    bool raycastTarget_ = true;
    std::shared_ptr<Material> material_;
    Color tint_ = Color::white();
    UIMesh mesh_;
    Rect meshRect_;
    bool verticesDirty_ = true;
};

}  // namespace Engine
