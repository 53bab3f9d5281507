/*
 * Builds the UI test world and feeds it input one frame at a time. The constructor sets the screen
 * size, starts the engine and registers the UI components before a test can create objects. The
 * mouse and touch helpers write into the shared input_, run one frame with Step and then clear
 * what must not last longer. MakeEventSystem has to be called before such input can reach the UI.
 */
#include "tests/engine_ui/UiFixture.h"

#include "engine/core/Screen.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/StandaloneInputModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UIComponents.h"

namespace vantle::test {

using namespace Engine;

UiFixture::UiFixture() {
    Screen::SetResolution(kScreenWidth, kScreenHeight);
    StartEngine();
    UIComponents::Register();
}

RectTransform* UiFixture::MakeRect(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    return go->AddComponent<RectTransform>();
}

RectTransform* UiFixture::MakeBox(const std::string& name, Transform* parent, Vector2 position,
                                  Vector2 size) {
    RectTransform* rt = MakeRect(name, parent);
    // With both anchors and the pivot at the lower-left corner, the anchored position is the box's
    // own corner and the size delta its full size: {50, 25} with {100, 50} spans (50, 25) to (150,
    // 75).
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

Canvas* UiFixture::MakeOverlayCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    go->AddComponent<GraphicRaycaster>();
    // Brings the root up to date at once, so a test can read world corners without running a frame
    // first.
    canvas->UpdateRootTransform();
    return canvas;
}

StandaloneInputModule* UiFixture::MakeEventSystem() {
    GameObject* go = GameObject::Create("EventSystem");
    go->AddComponent<EventSystem>();
    auto* module = go->AddComponent<StandaloneInputModule>();
    // Set before the frame below, so that the module's first update already reads input_.
    module->SetInputOverride(input_);
    Step();
    return module;
}

void UiFixture::MouseFrame(Vector2 position, bool held, bool down, bool up) {
    input_->SetMousePosition(position);
    input_->SetMouseButton(0, held, down, up);
    Step();
    // Press and release last one frame. Without this reset a later plain Step would report the
    // same press or release again.
    input_->SetMouseButton(0, held);
}

void UiFixture::TouchFrame(std::vector<Touch> touches) {
    input_->SetTouchSupported(true);
    input_->SetTouches(std::move(touches));
    Step();
    // Touches are dropped after their frame, so a finger that stays down must be passed again each
    // time.
    input_->SetTouches({});
}

Touch MakeTouch(int fingerId, Vector2 position, TouchPhase phase) {
    Touch t;
    t.fingerId = fingerId;
    t.position = t.rawPosition = position;
    t.phase = phase;
    return t;
}

void EventProbe::Note(const char* kind, PointerEventData& e) {
    lastPointerId = e.pointerId;
    // A click on an object named Ok is logged as "click:Ok".
    log_->push_back(std::string(kind) + ":" + gameObject()->name());
}

void EventProbe::OnPointerClick(PointerEventData& e) {
    lastClickCount = e.clickCount;
    Note("click", e);
}

}  // namespace vantle::test
