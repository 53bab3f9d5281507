/*
 * Registers the component with its two rects and its height as named fields; no per-frame work is
 * done here.
 */
#include "shell/ui/ButtonSizeFitter.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

void ButtonSizeFitter::Register() {
    Engine::ComponentRegistry::Register<ButtonSizeFitter>()
        .Field("_transform", &ButtonSizeFitter::_transform)
        .Field("_parent", &ButtonSizeFitter::_parent)
        .Field("_height", &ButtonSizeFitter::_height);
}
