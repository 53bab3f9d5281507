/*
 * Runs the small shell components one by one: effect playback, the animated letter row, curve
 * movement, rotation, culling, animator shutdown, text links and delayed destruction. Time moves
 * only through explicit steps, so positions, colours and callback counts can be compared with
 * values worked out by hand. Components that read their fields on waking are added to an inactive
 * object, filled in and then activated. The letter row takes its text from a static source that
 * each of its tests sets and the fixture clears.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CullingGroup.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ITextLinks.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ui/AnimatorClose.h"
#include "shell/ui/BezierMove2D.h"
#include "shell/ui/CullGroupController.h"
#include "shell/ui/DestroySceneObject.h"
#include "shell/ui/ElementEffectPlayer.h"
#include "shell/ui/HyperLinkRichText.h"
#include "shell/ui/MultipleCullGroupController.h"
#include "shell/ui/NewDayEffect.h"
#include "shell/ui/Rotate.h"
#include "tests/engine_ui/UiFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

// A text with one link over its whole rect.
class LinkedLabel : public Graphic, public ITextLinks {
    VANTLE_TYPE(LinkedLabel, "Tests.LinkedLabel")

public:
    // Only points with x below 50 hit the link, so a 100 wide label has a part with the link and a
    // part without.
    std::optional<std::string> FindIntersectingLink(Vector2 point, const Camera* camera) override {
        // Recorded before the answer is decided, so it is known for a miss as well.
        lastCamera = camera;
        if (point.x < 50) return "https://example.org/terms";
        return std::nullopt;
    }
    const Camera* lastCamera = nullptr;
};

class WidgetsTest : public UiFixture {
protected:
    // The source is static and would otherwise stay set for later tests.
    ~WidgetsTest() override { NewDayEffect::SetTextSource(nullptr); }

    Camera* MakeMainCamera() {
        GameObject* go = GameObject::Create("Main");
        // The main camera is looked up by this tag; the culling components depend on finding it.
        go->SetTag("MainCamera");
        auto* camera = go->AddComponent<Camera>();
        camera->SetOrthographic(true);  // sees x in -10..10, y in -5..5
        go->transform()->SetPosition({0, 0, -10});
        return camera;
    }

    // An inactive object, so that fields can be set before it wakes.
    GameObject* MakeAsleep(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        return go;
    }
};

TEST_F(WidgetsTest, PlayEffectPicksTheEffectByTheLastTwoDigitsAndTheParentByTheRest) {
    auto* player = GameObject::Create("Player")->AddComponent<ElementEffectPlayer>();
    for (int i = 0; i < 6; ++i) {
        GameObject* effect = GameObject::Create("Effect" + std::to_string(i));
        // Keeps the clone from starting by itself, so isPlaying() below proves that PlayEffect
        // started it.
        effect->AddComponent<ParticleSystem>()->playOnAwake = false;
        // A scale other than 1 shows that the clone is reset under its new parent.
        effect->transform()->SetLocalScale({3, 3, 3});
        player->Effects.emplace_back(effect);
    }
    for (int i = 0; i < 3; ++i) {
        GameObject* parent = GameObject::Create("Parent" + std::to_string(i));
        parent->transform()->SetPosition({static_cast<float>(i * 10), 0, 0});
        player->EffectParents.emplace_back(parent->transform());
    }
    // 205 / 100 = 2 picks the parent and 205 % 100 = 5 the effect, both counted from 0.
    GameObject* made = player->PlayEffect(205);
    ASSERT_TRUE(made);
    EXPECT_EQ("Parent2", made->transform()->parent()->gameObject()->name());
    // The suffix marks an instantiated copy; the listed effect itself is not moved or played.
    EXPECT_EQ("Effect5(Clone)", made->name());
    EXPECT_EQ((Vector3{0, 0, 0}), made->transform()->localPosition());
    EXPECT_EQ((Vector3{1, 1, 1}), made->transform()->localScale());
    EXPECT_TRUE(made->GetComponent<ParticleSystem>()->isPlaying());
    // Numbers outside the lists give null instead of an exception: 306 asks for parent 3 of 0 to
    // 2, 6 for effect 6 of 0 to 5, and a negative number is refused as well.
    EXPECT_EQ(nullptr, player->PlayEffect(306));  // no fourth parent
    EXPECT_EQ(nullptr, player->PlayEffect(6));    // no seventh effect
    EXPECT_EQ(nullptr, player->PlayEffect(-1));
}

TEST_F(WidgetsTest, NewDayLettersPopInOneByOneAndALongRowShrinks) {
    NewDayEffect::SetTextSource([](const std::string& key) {
        return key == NewDayEffect::kTextKey ? std::string("GOOD MORNING") : std::string();
    });
    Canvas* canvas = MakeOverlayCanvas();
    RectTransform* row = MakeRect("Row", canvas->transform());
    RectTransform* templ = MakeRect("Letter", canvas->transform());
    templ->gameObject()->AddComponent<Text>();
    templ->gameObject()->SetActive(false);
    GameObject* host = MakeAsleep("NewDay");
    auto* effect = host->AddComponent<NewDayEffect>();
    effect->m_root = row;
    effect->m_letter = templ->gameObject()->GetComponent<Text>();
    // Wakes the component, which builds its letters from the text source at this point; the
    // source, the row and the letter template must be set by now.
    host->SetActive(true);

    ASSERT_EQ(13u, effect->letters().size());  // 12 characters and "!"
    EXPECT_EQ(4, effect->space);
    EXPECT_EQ("|", effect->letters()[4]->text());
    EXPECT_EQ("!", effect->letters()[12]->text());
    // The scale is 10 divided by the text length of 12; the added "!" is not counted.
    EXPECT_FLOAT_EQ(10.0f / 12, row->localScale().x);
    for (const auto& letter : effect->letters()) EXPECT_FLOAT_EQ(0, letter->color().a);

    for (int i = 0; i < 6; ++i) Step(1.0f / 60);  // 0.1 s: letter 0 has faded in, letter 2 not yet
    EXPECT_FLOAT_EQ(1, effect->letters()[0]->color().a);
    EXPECT_FLOAT_EQ(0, effect->letters()[2]->color().a);
    EXPECT_FLOAT_EQ(0.556f, effect->letters()[2]->transform()->localScale().x);
    for (int i = 0; i < 60; ++i) Step(1.0f / 60);  // 1.1 s: all in, at full size, space still hidden
    EXPECT_FLOAT_EQ(1, effect->letters()[12]->color().a);
    EXPECT_FLOAT_EQ(1, effect->letters()[3]->transform()->localScale().x);
    EXPECT_FLOAT_EQ(0, effect->letters()[4]->color().a);
    // The steps add up to 6 + 60 + 90 = 156, which is 2.6 s at 60 per second.
    for (int i = 0; i < 90; ++i) Step(1.0f / 60);  // 2.6 s: every letter faded out
    for (const auto& letter : effect->letters()) EXPECT_FLOAT_EQ(0, letter->color().a);
}

TEST_F(WidgetsTest, ShortTextKeepsTheRowScaleAndNoSourceIsAnError) {
    NewDayEffect::SetTextSource([](const std::string&) { return std::string("DAY"); });
    Canvas* canvas = MakeOverlayCanvas();
    RectTransform* row = MakeRect("Row", canvas->transform());
    GameObject* host = MakeAsleep("NewDay");
    auto* effect = host->AddComponent<NewDayEffect>();
    effect->m_root = row;
    effect->m_letter = MakeRect("Letter", canvas->transform())->gameObject()->AddComponent<Text>();
    host->SetActive(true);
    // Three characters and the added "!". With no blank in the text, the index of the space is -1.
    EXPECT_EQ(4u, effect->letters().size());
    EXPECT_EQ(-1, effect->space);
    EXPECT_FLOAT_EQ(1, row->localScale().x);

    NewDayEffect::SetTextSource(nullptr);
    GameObject* other = MakeAsleep("Other");
    auto* second = other->AddComponent<NewDayEffect>();
    second->m_root = row;
    second->m_letter = effect->m_letter;
    // With no source, waking builds no letters and writes a log line that names the missing key,
    // and the test carries on.
    other->SetActive(true);
    EXPECT_TRUE(second->letters().empty());
    EXPECT_TRUE(Logged("[NewDayEffect] no game text source for new_day_text"));
}

TEST_F(WidgetsTest, BezierMoveFollowsTheCurveAndArrivesOnce) {
    GameObject* go = GameObject::Create("Mover");
    // The curve is two-dimensional, so this z has to come through the whole movement unchanged.
    go->transform()->SetPosition({0, 0, 7});
    auto* mover = go->AddComponent<BezierMove2D>();
    int arrived = 0;
    // The four points are start, two controls and end. At t = 0.5 their weights are 1, 3, 3 and 1
    // eighths: x = (3 * 10 + 10) / 8 = 5 and y = (3 * 10 + 3 * 10) / 8 = 7.5.
    BezierConfig config{{0, 0}, {0, 10}, {10, 10}, {10, 0}, EBezierPosType::World, EBezierEaseType::Linear};
    mover->MoveTo(config, 0.5f, [&] { ++arrived; });
    EXPECT_EQ((Vector3{0, 0, 7}), go->transform()->position());
    for (int i = 0; i < 15; ++i) Step(1.0f / 60);  // t = 0.5: the curve's middle (5, 7.5)
    EXPECT_NEAR(5, go->transform()->position().x, 1e-4);
    EXPECT_NEAR(7.5f, go->transform()->position().y, 1e-4);
    EXPECT_FLOAT_EQ(7, go->transform()->position().z);
    // Goes on to 0.75 s, well past the 0.5 s duration, to show that the callback runs once and not
    // on each later step.
    for (int i = 0; i < 30; ++i) Step(1.0f / 60);
    EXPECT_EQ(1, arrived);
    EXPECT_FALSE(mover->running());
    EXPECT_NEAR(10, go->transform()->position().x, 1e-4);

    // Sin easing at a quarter of the time is sin(pi/8) along; disabling drops the callback.
    config.easeType = EBezierEaseType::Sin;
    mover->MoveTo(config, 1, [&] { ++arrived; });
    for (int i = 0; i < 15; ++i) Step(1.0f / 60);
    const float t = std::sin(0.25f * std::numbers::pi_v<float> / 2);
    EXPECT_NEAR(config.PointAt(t).x, go->transform()->position().x, 1e-3);
    mover->SetEnabled(false);
    mover->SetEnabled(true);
    // Whether the mover has already stopped or not, it must come to rest without raising the count
    // from the first move.
    RunUntil([&] { return !mover->running(); }, 120);
    EXPECT_EQ(1, arrived);
}

TEST_F(WidgetsTest, RotateTurnsAHundredDegreesASecondAboutY) {
    GameObject* go = GameObject::Create("Spinner");
    go->AddComponent<Rotate>();
    // Set after the component was added but before the first step, and still taken as the starting
    // angle.
    go->transform()->SetEulerAngles({0, 10, 0});
    for (int i = 0; i < 30; ++i) Step(1.0f / 60);  // from the angles it started with
    // Half a second at 100 degrees a second adds 50 to the initial 10.
    EXPECT_NEAR(10 + 100.0f * 30 / 60, go->transform()->eulerAngles().y, 1e-2);
}

TEST_F(WidgetsTest, CullingSwitchesObjectsOffOutsideTheViewUnlessTheyAnimate) {
    MakeMainCamera();
    GameObject* inside = GameObject::Create("Inside");
    GameObject* outside = GameObject::Create("Outside");
    outside->transform()->SetPosition({30, 0, 0});
    GameObject* animated = GameObject::Create("Animated");
    animated->transform()->SetPosition({30, 0, 0});
    animated->AddComponent<Animator>();
    std::vector<CullGroupController*> controllers;
    for (GameObject* go : {inside, outside, animated})
        controllers.push_back(go->AddComponent<CullGroupController>());
    // Init decides the visibility at once: the checks below run without a step in between. The two
    // objects at x = 30 are beyond the camera's right edge at 10.
    for (auto* c : controllers) c->Init();
    EXPECT_TRUE(inside->activeSelf());
    EXPECT_FALSE(outside->activeSelf());
    EXPECT_TRUE(animated->activeSelf());  // an enabled animator keeps it on

    // Back in view after a move: on again at the next evaluation.
    outside->transform()->SetPosition({2, 0, 0});
    // The culling sphere does not follow the object by itself here, so the new position has to be
    // passed on. This works although the object is switched off at that moment.
    controllers[1]->UpdatePos();
    Step();
    EXPECT_TRUE(outside->activeSelf());
    controllers[1]->PublicOnDestroy();
    EXPECT_EQ(nullptr, controllers[1]->cullingGroup());
}

TEST_F(WidgetsTest, CullingWithoutAMainCameraDoesNothing) {
    auto* controller = GameObject::Create("Lonely")->AddComponent<CullGroupController>();
    controller->Init();
    // No group is created, and the object stays on rather than being treated as out of view.
    EXPECT_EQ(nullptr, controller->cullingGroup());
    EXPECT_TRUE(controller->gameObject()->activeSelf());
}

TEST_F(WidgetsTest, MultipleCullingReportsEachSphere) {
    MakeMainCamera();
    auto* controller = GameObject::Create("Grid")->AddComponent<MultipleCullGroupController>();
    // Spheres are numbered in the order they are added, and the callback receives that index: 0
    // lies in view, 1 at x = 40 is outside.
    controller->AddBoundingSphere(0, 0, 0);
    controller->AddBoundingSphere(40, 0, 0);
    std::vector<std::pair<int, bool>> seen;
    controller->Apply([&](int index, bool visible) { seen.emplace_back(index, visible); });
    Step();
    EXPECT_EQ((std::vector<std::pair<int, bool>>{{0, true}, {1, false}}), seen);
    controller->Clear();
    EXPECT_TRUE(controller->boundingSpheres().empty());
    Step();
    // After Clear a further step reports nothing, so the count stays at the two reports from
    // before.
    EXPECT_EQ(2u, seen.size());
}

TEST_F(WidgetsTest, AnimatorCloseDisablesTheAnimatorWhenItsStateIsLeft) {
    auto* animator = GameObject::Create("Popup")->AddComponent<Animator>();
    // The state lasts 0.05 s and then leads to "Closed"; the behaviour is attached to the first
    // state only.
    animator->AddState("Close", 0.05f, "Closed");
    animator->AddState("Closed", 1);
    animator->AddBehaviour("Close", std::make_shared<AnimatorClose>());
    Step();
    EXPECT_TRUE(animator->enabled());
    RunUntil([&] { return !animator->enabled(); }, 30);
    EXPECT_FALSE(animator->enabled());
    // The animator already stands in the following state when it is disabled, so the trigger is
    // leaving "Close" and not entering it.
    EXPECT_EQ("Closed", animator->currentStateName());
}

TEST_F(WidgetsTest, AClickOnALinkOpensItsId) {
    MakeEventSystem();
    // The link finds its camera through these object names and their parenting. They have to exist
    // before the component is added, because uiCamera() is checked straight after that.
    GameObject* root = GameObject::Create("UIRoot(Clone)");
    GameObject* cameraHolder = GameObject::Create("Camera");
    cameraHolder->transform()->SetParent(root->transform());
    auto* uiCamera = cameraHolder->AddComponent<Camera>();
    uiCamera->SetEnabled(false);  // found by path, not drawn
    Canvas* canvas = MakeOverlayCanvas();
    GameObject* label = MakeBox("Link", canvas->transform(), {0, 0}, {100, 100})->gameObject();
    auto* text = label->AddComponent<LinkedLabel>();
    auto* link = label->AddComponent<HyperLinkRichText>();
    EXPECT_EQ(uiCamera, link->uiCamera());
    EXPECT_EQ(canvas, link->canvas());
    Click({20, 20});
    EXPECT_EQ("https://example.org/terms", Application::lastOpenedURL());
    EXPECT_EQ(uiCamera, text->lastCamera);
    EXPECT_TRUE(Logged("[Application] OpenURL https://example.org/terms"));
    // The last opened URL would still hold the first click's value, so a second opening is ruled
    // out by the unchanged number of log lines.
    const auto lines = log_.size();
    Click({80, 20});  // beside the link: nothing opened
    EXPECT_EQ(lines, log_.size());
}

TEST_F(WidgetsTest, DestroySceneObjectRemovesItsTargetAtTheEndOfTheFrame) {
    GameObject* target = GameObject::Create("Doomed");
    auto* remover = GameObject::Create("Remover")->AddComponent<DestroySceneObject>();
    remover->obj = target;
    remover->DestroyObject();
    // The reference is taken while the target still exists and turns false when the engine
    // destroys it; the raw pointer gives no such sign and must not be used after the step.
    Ref<GameObject> ref(target);
    EXPECT_TRUE(ref);
    Step();
    EXPECT_FALSE(ref);
    remover->DestroyObject();  // gone already: nothing
}

}  // namespace
}  // namespace vantle::test
