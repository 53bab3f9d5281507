/*
 * Tests the slider, button, image, event trigger and mesh effects, first through their setters and
 * then through simulated pointer input. The fixture creates just a canvas; a test that needs the
 * pointer calls MakeEventSystem once its widgets exist. Boxes are placed at the screen's
 * lower-left corner, so pointer coordinates are also coordinates inside the widget. Mesh tests
 * call mesh() directly and need no frame.
 */
#include <gtest/gtest.h>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/input/EventTrigger.h"
#include "engine/input/StandaloneInputModule.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/VertexHelper.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

// Tolerance for geometry set directly from a value; values that come from the pointer are compared
// with 1e-3.
constexpr float kEps = 1e-4f;

// Moves every vertex up by 5 and counts its runs.
class LiftMesh : public BaseMeshEffect {
    VANTLE_TYPE(LiftMesh, "Tests.LiftMesh")

public:
    void ModifyMesh(VertexHelper& vh) override {
        ++runs;
        std::vector<UIVertex> stream;
        // The stream holds plain triangles, three vertices each, so a quad of four vertices comes
        // out as six.
        vh.GetUIVertexStream(stream);
        for (UIVertex& v : stream) v.position.y += 5;
        // Without clearing, the lifted triangles would be added to the old mesh instead of
        // replacing it.
        vh.Clear();
        vh.AddUIVertexTriangleStream(stream);
    }
    int runs = 0;
};

class WidgetTest : public UiFixture {
protected:
    WidgetTest() { canvas_ = MakeOverlayCanvas(); }

    // A horizontal slider over x 0..100 with a fill (and a handle when asked).
    Slider* MakeSlider(bool withHandle) {
        RectTransform* root = MakeBox("Slider", canvas_->transform(), {0, 0}, {100, 20});
        root->gameObject()->AddComponent<Image>();
        RectTransform* area = MakeRect("Fill Area", root);
        // Anchored to all four sides with no extra size, the area matches the slider's rect
        // exactly.
        area->SetAnchorMin({0, 0});
        area->SetAnchorMax({1, 1});
        area->SetSizeDelta({0, 0});
        RectTransform* fill = MakeRect("Fill", area);
        // No size of its own: the slider moves the fill's anchors, and they alone decide how wide
        // it is.
        fill->SetSizeDelta({0, 0});
        fill->gameObject()->AddComponent<Image>();
        auto* slider = root->gameObject()->AddComponent<Slider>();
        slider->SetFillRect(fill);
        if (withHandle) {
            RectTransform* handle = MakeRect("Handle", area);
            // Ten wide around its anchors, so the handle keeps its width as the slider moves them.
            handle->SetSizeDelta({10, 0});
            handle->gameObject()->AddComponent<Image>();
            slider->SetHandleRect(handle);
        }
        return slider;
    }

    static std::shared_ptr<Sprite> MakeSprite(int w, int h, SpriteBorder border = {}) {
        auto texture = std::make_shared<Texture2D>(w, h);
        return Sprite::Create(texture, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f},
                              100, border);
    }

    Canvas* canvas_;
};

TEST_F(WidgetTest, SliderClampsRoundsAndNotifies) {
    Slider* slider = MakeSlider(false);
    std::vector<float> seen;
    slider->onValueChanged().Add([&](float v) { seen.push_back(v); });
    // The range starts out as 0 to 1, so 7 arrives as 1 and -1 as 0. Listeners get the clamped
    // value, and the silent set to 0.5 changes the slider without adding an entry.
    slider->SetValue(0.25f);
    slider->SetValue(7);
    slider->SetValue(-1);
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ((std::vector<float>{0.25f, 1, 0}), seen);
    EXPECT_FLOAT_EQ(0.5f, slider->value());

    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    // Rounded to 4, which is 0.4 of the new range of 0 to 10.
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(4, slider->value());
    EXPECT_FLOAT_EQ(0.4f, slider->normalizedValue());
}

TEST_F(WidgetTest, SliderVisualsFollowTheValue) {
    Slider* slider = MakeSlider(true);
    slider->SetValue(0.3f);
    EXPECT_NEAR(30, slider->fillRect()->rect().width, kEps);
    EXPECT_NEAR(0.3f, slider->handleRect()->anchorMin().x, kEps);
    // The handle's left edge is at 25; adding half its width of 10 gives 30.
    EXPECT_NEAR(30, slider->handleRect()->GetWorldCorners()[0].x + 5, kEps);  // centred on the value

    // The same 0.3 is now measured from the right, so the fill runs from 1 - 0.3 = 0.7 to 1.
    // Changing the direction updates the visuals without a new value.
    slider->SetDirection(Slider::Direction::RightToLeft);
    EXPECT_NEAR(0.7f, slider->fillRect()->anchorMin().x, kEps);
    EXPECT_NEAR(1, slider->fillRect()->anchorMax().x, kEps);

    auto* image = slider->fillRect()->GetComponent<Image>();
    // With a Filled image the slider passes its value on as the fill amount.
    image->SetType(Image::Type::Filled);
    slider->SetValue(0.8f);
    EXPECT_NEAR(0.8f, image->fillAmount(), kEps);
}

TEST_F(WidgetTest, PressingAndDraggingSetTheSliderValue) {
    Slider* slider = MakeSlider(false);
    MakeEventSystem();
    MouseFrame({25, 10}, false);
    Press({25, 10});
    EXPECT_NEAR(0.25f, slider->value(), 1e-3f);
    MouseFrame({27, 10}, true);  // no threshold for sliders
    EXPECT_NEAR(0.27f, slider->value(), 1e-3f);
    // Past the slider's right end at 100: the drag keeps following the pointer outside the rect,
    // and the value stops at 1.
    MouseFrame({150, 10}, true);
    EXPECT_NEAR(1, slider->value(), 1e-3f);
    Release({150, 10});
    slider->SetInteractable(false);
    // Would set 0.1 if the slider still reacted; the value staying at 1 shows that the press was
    // ignored.
    Press({10, 10});
    EXPECT_NEAR(1, slider->value(), 1e-3f);
}

TEST_F(WidgetTest, ButtonClicksOnlyWhileInteractable) {
    RectTransform* rt = MakeBox("Ok", canvas_->transform(), {0, 0}, {50, 50});
    auto* image = rt->gameObject()->AddComponent<Image>();
    auto* button = rt->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick().Add([&] { ++clicks; });
    MakeEventSystem();
    Click({10, 10});
    EXPECT_EQ(1, clicks);
    button->SetInteractable(false);
    Click({10, 10});
    EXPECT_EQ(1, clicks);
    // The tint changes together with the flag, without waiting for the pointer.
    EXPECT_EQ(button->colors().disabledColor, image->tintColor());
    button->SetInteractable(true);
    // The button itself is interactable again, but a group on its parent canvas switches it off
    // all the same.
    canvas_->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
    Click({10, 10});
    EXPECT_EQ(1, clicks);
}

TEST_F(WidgetTest, SelectableTintsItsGraphicByState) {
    RectTransform* rt = MakeBox("Ok", canvas_->transform(), {0, 0}, {50, 50});
    auto* image = rt->gameObject()->AddComponent<Image>();
    auto* button = rt->gameObject()->AddComponent<Button>();
    MakeEventSystem();
    MouseFrame({10, 10}, false);
    EXPECT_EQ(button->colors().highlightedColor, image->tintColor());
    Press({10, 10});
    EXPECT_EQ(button->colors().pressedColor, image->tintColor());
    // The pointer is still over the button, yet it shows the selected colour: the press selected
    // it, and that outranks highlighting.
    Release({10, 10});
    EXPECT_EQ(button->colors().selectedColor, image->tintColor());
}

TEST_F(WidgetTest, EventTriggerRaisesItsEntries) {
    RectTransform* rt = MakeBox("Trigger", canvas_->transform(), {0, 0}, {50, 50});
    rt->gameObject()->AddComponent<Image>();
    auto* trigger = rt->gameObject()->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    // Add returns the event of the new entry, and the listener is attached to that. The press
    // raises the first entry and the release the second, hence the order below.
    trigger->Add(EventTriggerType::PointerDown).Add([&](BaseEventData&) { seen.push_back("down"); });
    trigger->Add(EventTriggerType::PointerClick).Add([&](BaseEventData&) { seen.push_back("click"); });
    MakeEventSystem();
    Click({10, 10});
    EXPECT_EQ((std::vector<std::string>{"down", "click"}), seen);
}

TEST_F(WidgetTest, ImageMeshesFollowTheirType) {
    RectTransform* rt = MakeBox("Image", canvas_->transform(), {0, 0}, {100, 50});
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->SetColor({1, 0, 0, 1});
    const UIMesh& plain = image->mesh();
    ASSERT_EQ(4u, plain.vertices.size());
    EXPECT_EQ(Color32(255, 0, 0, 255), plain.vertices[0].color);
    // Vertex 2 is the corner opposite vertex 0, so with the pivot at the lower left its x is the
    // full width.
    EXPECT_FLOAT_EQ(100, plain.vertices[2].position.x);

    image->SetSprite(MakeSprite(40, 40, {10, 10, 10, 10}));
    image->SetType(Image::Type::Sliced);
    const UIMesh& sliced = image->mesh();
    // Three columns by three rows of four vertices each. Vertex 2 closes the first quad at the
    // border, 10 of the texture's 40 pixels in, which is 0.25 in uv.
    EXPECT_EQ(36u, sliced.vertices.size());              // nine quads
    EXPECT_FLOAT_EQ(10, sliced.vertices[2].position.x);  // the left column is the border wide
    EXPECT_FLOAT_EQ(0.25f, sliced.vertices[2].uv0.x);
    image->SetFillCenter(false);
    // Eight quads remain without the middle one.
    EXPECT_EQ(32u, image->mesh().vertices.size());

    image->SetType(Image::Type::Filled);
    image->SetFillAmount(0.25f);
    const UIMesh& filled = image->mesh();
    ASSERT_EQ(4u, filled.vertices.size());
    // A quarter of the width, with the uv cut at the same 0.25, so the sprite is cropped and not
    // squeezed.
    EXPECT_FLOAT_EQ(25, filled.vertices[2].position.x);
    EXPECT_FLOAT_EQ(0.25f, filled.vertices[2].uv0.x);

    image->SetType(Image::Type::Simple);
    image->SetPreserveAspect(true);  // a square sprite in a 100 x 50 rect, at the pivot
    // The largest square that fits is 50 wide. It starts at the pivot's corner here, and with a
    // central pivot below it spans -25 to 25.
    EXPECT_FLOAT_EQ(50, image->mesh().vertices[2].position.x);
    rt->SetPivot({0.5f, 0.5f});
    EXPECT_FLOAT_EQ(-25, image->mesh().vertices[0].position.x);
    EXPECT_FLOAT_EQ(25, image->mesh().vertices[2].position.x);

    // The rect takes the sprite's 40 x 40 and gives up its 100 x 50.
    image->SetNativeSize();
    EXPECT_EQ(Vector2(40, 40), rt->sizeDelta());
}

TEST_F(WidgetTest, MeshModifiersRewriteTheMeshUntilDisabled) {
    RectTransform* rt = MakeBox("Image", canvas_->transform(), {0, 0}, {10, 10});
    auto* image = rt->gameObject()->AddComponent<Image>();
    auto* lift = rt->gameObject()->AddComponent<LiftMesh>();
    EXPECT_FLOAT_EQ(5, image->mesh().vertices[0].position.y);
    EXPECT_EQ(6u, image->mesh().vertices.size());  // the triangle stream form
    image->mesh();
    // Three calls to mesh() so far have shared one build.
    EXPECT_EQ(1, lift->runs);  // kept until something changes
    // A new size makes the kept mesh stale, and the next mesh() call runs the modifier again.
    rt->SetSizeDelta({20, 20});
    image->mesh();
    EXPECT_EQ(2, lift->runs);
    lift->SetEnabled(false);
    // Disabling the effect also drops the kept mesh, so the bottom edge is back at 0.
    EXPECT_FLOAT_EQ(0, image->mesh().vertices[0].position.y);
}

}  // namespace
}  // namespace vantle::test
