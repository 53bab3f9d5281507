/*
 * Registers the serialised fields of the UI, input, camera, particle and animation types by
 * calling each type's own static Register in turn. Nothing is declared here directly: a type
 * builds its field list in its own source file, as VerticalLayoutGroup does through
 * ComponentRegistry, and this function only gathers those calls in one place. It keeps no state
 * and returns nothing.
 */
#include "engine/ui/UIComponents.h"

#include "engine/input/EventSystem.h"
#include "engine/input/EventTrigger.h"
#include "engine/input/StandaloneInputModule.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichText3D.h"
#include "engine/ui/RichTextFontAsset.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine {

// A new component with serialised fields needs its Register call added to this list, as nothing
// here discovers types by itself. The call belongs before scenes or prefabs that carry the
// component are read.
void UIComponents::Register() {
    RectTransform::Register();
    Camera::Register();
    ParticleSystem::Register();
    Animator::Register();
    Canvas::Register();
    CanvasScaler::Register();
    CanvasGroup::Register();
    GraphicRaycaster::Register();
    Image::Register();
    RawImage::Register();
    Text::Register();
    RichText::Register();
    RichText3D::Register();
    RichTextFontAsset::Register();
    Button::Register();
    Slider::Register();
    ContentSizeFitter::Register();
    HorizontalLayoutGroup::Register();
    VerticalLayoutGroup::Register();
    GridLayoutGroup::Register();
    RectMask2D::Register();
    Scrollbar::Register();
    ScrollRect::Register();
    EventSystem::Register();
    StandaloneInputModule::Register();
    EventTrigger::Register();
}

}  // namespace Engine
