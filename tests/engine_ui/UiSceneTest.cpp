/*
 * Loads a scene from JSON text and checks that the UI components arrive with their fields set,
 * their references resolved and their layout applied. The document is parsed, loaded as the single
 * scene and given one frame, after which objects are found by path.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/input/EventSystem.h"
#include "engine/input/StandaloneInputModule.h"
#include "engine/scene/SceneDocument.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

// Children sit under the canvas, and the slider's fill is named by id: ref 6 points at the object
// with id 6, which is nested below the slider itself. Enums are stored as numbers; the test reads
// type 3 back as Filled, alignment 4 as MiddleCenter and fontStyle 1 as Bold.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [
     {"type": "Engine.RectTransform"},
     {"type": "Engine.Canvas", "fields": {"sortingOrder": 3}},
     {"type": "Engine.GraphicRaycaster"}],
   "children": [
     {"id": 5, "name": "Bar", "components": [
        {"type": "Engine.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                                    "anchoredPosition": [0, 10], "sizeDelta": [-20, 20]}},
        {"type": "Engine.Image", "fields": {"color": {"r": 0, "g": 1, "b": 0, "a": 1}, "type": 3}},
        {"type": "Engine.Slider", "fields": {"fillRect": {"ref": 6}, "value": 0.25}}],
      "children": [{"id": 6, "name": "Fill", "components": [{"type": "Engine.RectTransform", "fields": {"sizeDelta": [0, 0]}},
                                                            {"type": "Engine.Image"}]}]},
     {"name": "Label", "components": [
        {"type": "Engine.RectTransform", "fields": {"sizeDelta": [120, 30]}},
        {"type": "Engine.Text", "fields": {"text": "Hello", "fontSize": 18, "alignment": 4, "fontStyle": 1}}]}]}
]})";

class UiSceneTest : public UiFixture {};

TEST_F(UiSceneTest, ScenesCarryTheUiComponentsAndTheirFields) {
    auto document = std::make_shared<SceneDocument>(SceneDocument::Parse(kScene, "ui.scene.json"));
    runtime().LoadScene("Ui", document, LoadSceneMode::Single);
    Step();
    GameObject* bar = GameObject::Find("/Canvas/Bar");
    ASSERT_NE(nullptr, bar);
    // The cast succeeds only if the object's transform is the RectTransform from the scene and not
    // a plain Transform.
    auto* rect = dynamic_cast<RectTransform*>(bar->transform());
    ASSERT_NE(nullptr, rect);
    Canvas::ForceUpdateCanvases();
    // Corner 0 is the lower left and corner 2 the upper right. The bar stretches across the 200
    // wide screen less 20, so it is 180 wide and runs from x 10 to 190, with its bottom at y 10.
    const auto corners = rect->GetWorldCorners();
    EXPECT_NEAR(10, corners[0].x, 1e-3f);
    EXPECT_NEAR(10, corners[0].y, 1e-3f);
    EXPECT_NEAR(kScreenWidth - 10, corners[2].x, 1e-3f);

    // The order is set on the parent, so this also shows that the image found its canvas through
    // the hierarchy.
    EXPECT_EQ(3, bar->GetComponent<Image>()->canvas()->sortingOrder());
    EXPECT_EQ(Image::Type::Filled, bar->GetComponent<Image>()->type());
    auto* slider = bar->GetComponent<Slider>();
    // An ASSERT, since the checks below go through this reference.
    ASSERT_NE(nullptr, slider->fillRect());
    EXPECT_EQ("Fill", slider->fillRect()->gameObject()->name());
    EXPECT_FLOAT_EQ(0.25f, slider->value());
    // A quarter of the bar's 180 is 45, although the scene gives the fill a size delta of 0.
    EXPECT_NEAR(0.25f * 180, slider->fillRect()->rect().width, 1e-3f);  // visuals applied on enable

    auto* label = GameObject::Find("/Canvas/Label")->GetComponent<Text>();
    EXPECT_EQ("Hello", label->text());
    EXPECT_EQ(FontStyle::Bold, label->fontStyle());
    EXPECT_EQ(TextAnchor::MiddleCenter, label->alignment());
    EXPECT_EQ(1, label->cachedTextGenerator().lineCount());
}

}  // namespace
}  // namespace vantle::test
