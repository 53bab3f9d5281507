/*
 * Registers the component and, on waking, adds a world-space canvas to its own object when
 * canvas() finds none, leaving an existing canvas as it is.
 */
#include "engine/ui/RichText3D.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"

namespace Engine {

void RichText3D::Register() {
    auto builder = ComponentRegistry::Register<RichText3D>();
    AddRichTextFields(builder);
}

void RichText3D::Awake() {
    RichText::Awake();
    if (canvas()) return;
    gameObject()->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
}

}  // namespace Engine
