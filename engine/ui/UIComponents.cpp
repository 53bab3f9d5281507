#include "engine/ui/UIComponents.h"

#include "engine/input/EventSystem.h"
#include "engine/input/EventTrigger.h"
#include "engine/input/StandaloneInputModule.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Engine {

void UIComponents::Register() {
    RectTransform::Register();
    Camera::Register();
    Canvas::Register();
    CanvasScaler::Register();
    CanvasGroup::Register();
    GraphicRaycaster::Register();
    Image::Register();
    RawImage::Register();
    Text::Register();
    Button::Register();
    Slider::Register();
    ContentSizeFitter::Register();
    EventSystem::Register();
    StandaloneInputModule::Register();
    EventTrigger::Register();
}

}  // namespace Engine
