#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/EventInterfaces.h"
#include "engine/input/ProgrammableInput.h"
#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace Engine {
class Canvas;
class EventSystem;
class StandaloneInputModule;
}  // namespace Engine

namespace vantle::test {

// A running engine with a small screen, the UI components registered, and helpers to build
// canvases and drive a pointer frame by frame.
class UiFixture : public EngineFixture {
protected:
    static constexpr int kScreenWidth = 200;
    static constexpr int kScreenHeight = 100;

    UiFixture();

    // A UI object under parent (a root when null).
    Engine::RectTransform* MakeRect(const std::string& name, Engine::Transform* parent);
    // A child whose rect spans [position, position + size] of its parent's rect, measured from
    // the parent's lower-left corner.
    Engine::RectTransform* MakeBox(const std::string& name, Engine::Transform* parent,
                                   Engine::Vector2 position, Engine::Vector2 size);
    // A screen-space overlay canvas with a graphic raycaster.
    Engine::Canvas* MakeOverlayCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
    // An event system with a standalone module reading input_; one frame runs so that the
    // module is active before the test's first input.
    Engine::StandaloneInputModule* MakeEventSystem();

    // One frame with the mouse at position: held, and pressed or released in this frame.
    void MouseFrame(Engine::Vector2 position, bool held, bool down = false, bool up = false);
    void Press(Engine::Vector2 position) { MouseFrame(position, true, true); }
    void Release(Engine::Vector2 position) { MouseFrame(position, false, false, true); }
    void Click(Engine::Vector2 position) {
        Press(position);
        Release(position);
    }
    // One frame with these touches (the mouse stays still).
    void TouchFrame(std::vector<Engine::Touch> touches);

    std::shared_ptr<Engine::ProgrammableInput> input_ = std::make_shared<Engine::ProgrammableInput>();
};

// A touch for TouchFrame.
Engine::Touch MakeTouch(int fingerId, Engine::Vector2 position, Engine::TouchPhase phase);

// Writes every event it gets as "kind:object" into a shared list.
class EventProbe : public Engine::Behaviour,
                   public Engine::IPointerEnterHandler,
                   public Engine::IPointerExitHandler,
                   public Engine::IPointerDownHandler,
                   public Engine::IPointerUpHandler,
                   public Engine::IPointerClickHandler,
                   public Engine::IInitializePotentialDragHandler,
                   public Engine::IBeginDragHandler,
                   public Engine::IDragHandler,
                   public Engine::IEndDragHandler,
                   public Engine::IDropHandler,
                   public Engine::IScrollHandler {
    VANTLE_TYPE(EventProbe, "Tests.EventProbe")

public:
    explicit EventProbe(std::vector<std::string>* log) : log_(log) {}

    void OnPointerEnter(Engine::PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(Engine::PointerEventData& e) override { Note("exit", e); }
    void OnPointerDown(Engine::PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(Engine::PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(Engine::PointerEventData& e) override;
    void OnInitializePotentialDrag(Engine::PointerEventData& e) override { Note("potential", e); }
    void OnBeginDrag(Engine::PointerEventData& e) override { Note("begin", e); }
    void OnDrag(Engine::PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(Engine::PointerEventData& e) override { Note("end", e); }
    void OnDrop(Engine::PointerEventData& e) override { Note("drop", e); }
    void OnScroll(Engine::PointerEventData& e) override { Note("scroll", e); }

    int lastClickCount = 0;
    int lastPointerId = 0;

private:
    void Note(const char* kind, Engine::PointerEventData& e);
    std::vector<std::string>* log_;
};

}  // namespace vantle::test
