/*
 * Runs a full hover, press, release and leave sequence while a handler destroys the object under
 * the pointer, or its parent, in the middle of the event dispatch. The handler component and the
 * test share one log, so a missing or extra event shows up as a different list of strings. Each
 * parameter picks the event that triggers the destruction and the object that dies, and a second
 * object is then clicked to show that no stale press or hover state is left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/EventInterfaces.h"
#include "engine/input/StandaloneInputModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

enum class Kind { Down, Up, Exit };

// Logs pointer events and, on one kind, destroys an object at once.
class Destroyer : public Behaviour,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerExitHandler,
                  public IPointerClickHandler {
    VANTLE_TYPE(Destroyer, "Tests.Destroyer")

public:
    Destroyer(std::vector<std::string>* log, Kind on, GameObject* victim) : log_(log), on_(on), victim_(victim) {}

    void OnPointerDown(PointerEventData&) override { Handle(Kind::Down, "down"); }
    void OnPointerUp(PointerEventData&) override { Handle(Kind::Up, "up"); }
    void OnPointerExit(PointerEventData&) override { Handle(Kind::Exit, "exit"); }
    void OnPointerClick(PointerEventData&) override { log_->push_back("click:" + gameObject()->name()); }

private:
    // The log entry has to come first: the victim may be this component's own object or its
    // parent, so after DestroyImmediate neither gameObject() nor any member may be touched.
    // Nothing follows the call for that reason.
    void Handle(Kind kind, const char* name) {
        log_->push_back(std::string(name) + ":" + gameObject()->name());
        if (kind == on_) Object::DestroyImmediate(victim_.get());
    }

    // Belongs to the fixture, so the entries remain readable after this component is destroyed.
    std::vector<std::string>* log_;
    Kind on_;
    Ref<GameObject> victim_;
};

// The name becomes the suffix of the generated test's name, so it must be unique and made of
// letters and digits only.
struct Case {
    const char* name;
    Kind on;
    bool destroyParent;  // else the handler's own object
    std::vector<std::string> expected;
};

class ReentrantInputTest : public UiFixture, public testing::WithParamInterface<Case> {
protected:
    ReentrantInputTest() {
        canvas_ = MakeOverlayCanvas();
        MakeEventSystem();
    }
    Canvas* canvas_;
    std::vector<std::string> log_;
};

// A handler that destroys the pressed or hovered object, or its parent, leaves the input module
// with nothing of it: no event reaches it afterwards and the next press works.
TEST_P(ReentrantInputTest, AHandlerMayDestroyThePressedOrHoveredObjectOrItsParent) {
    const Case& c = GetParam();
    // The panel spans 0 to 100 both ways and the button x 10 to 50, y 10 to 30. The pointer at
    // (20, 20) is therefore over the button, and (150, 80) is outside both.
    RectTransform* panel = MakeBox("Panel", canvas_->transform(), {0, 0}, {100, 100});
    RectTransform* button = MakeBox("Button", panel, {10, 10}, {40, 20});
    button->gameObject()->AddComponent<Image>();
    GameObject* victim = c.destroyParent ? panel->gameObject() : button->gameObject();
    button->gameObject()->AddComponent<Destroyer>(&log_, c.on, victim);
    const Ref<GameObject> handle(victim);

    MouseFrame({20, 20}, false);
    Press({20, 20});
    Release({20, 20});
    MouseFrame({150, 80}, false);  // moving away exits what is still hovered
    EXPECT_FALSE(handle);
    EXPECT_EQ(c.expected, log_);

    log_.clear();
    // Covers x 120 to 160 and y 60 to 100, so it appears right under the pointer left at (150,
    // 80). The click stays inside it, so no exit is logged and the null victim is not used.
    RectTransform* other = MakeBox("Other", canvas_->transform(), {120, 60}, {40, 40});
    other->gameObject()->AddComponent<Image>();
    other->gameObject()->AddComponent<Destroyer>(&log_, Kind::Exit, nullptr);
    Click({130, 70});
    EXPECT_EQ((std::vector<std::string>{"down:Other", "up:Other", "click:Other"}), log_);
}

// Events are logged up to and including the one that destroys. Click is sent after up, so
// destroying on up loses the click, while destroying on exit still has it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReentrantInputTest,
    testing::Values(Case{"DownSelf", Kind::Down, false, {"down:Button"}},
                    Case{"DownParent", Kind::Down, true, {"down:Button"}},
                    Case{"UpSelf", Kind::Up, false, {"down:Button", "up:Button"}},
                    Case{"UpParent", Kind::Up, true, {"down:Button", "up:Button"}},
                    Case{"ExitSelf", Kind::Exit, false, {"down:Button", "up:Button", "click:Button", "exit:Button"}},
                    Case{"ExitParent", Kind::Exit, true,
                         {"down:Button", "up:Button", "click:Button", "exit:Button"}}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vantle::test
