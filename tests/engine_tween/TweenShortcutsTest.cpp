/*
 * Checks the shortcut functions that tween transforms, colours, alpha values and anchored
 * positions. Small local types provide the accessors the shortcuts look for, which shows that they
 * select by available methods and not by a common base class. Each test starts tweens, advances
 * the fixture's clock and reads the values back through those accessors. The later tests cover how
 * a tween is tied to its target, including destroyed and null targets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenShortcuts.h"
#include "tests/engine_tween/TweenFixture.h"

using namespace Engine;

namespace {

// Stand-ins for the UI's graphics, canvas groups and rectangles.
struct Swatch {
    Color value = Color::white();
    Color color() const { return value; }
    void SetColor(Color c) { value = c; }
};

struct Group {
    float value = 1;
    float alpha() const { return value; }
    void SetAlpha(float a) { value = a; }
};

// Both bases have a member called value, so code has to reach them through color() and alpha(),
// whose names do not clash.
struct FadingSwatch : Swatch, Group {};

struct Panel {
    Vector2 value;
    Vector2 anchoredPosition() const { return value; }
    void SetAnchoredPosition(Vector2 p) { value = p; }
};

// A colour holder that is an engine component, so that it can be destroyed.
class Tint : public Behaviour {
    VANTLE_TYPE(Tint, "Tests.Tint")

  public:
    Color value = Color::white();
    int* sets = nullptr;
    Color color() const { return value; }
    void SetColor(Color c) {
        value = c;
        // The counter must be assigned before any tween sets the colour, since the pointer starts
        // out null.
        ++*sets;
    }
};

// These fail at compile time if a concept becomes too loose or too strict, for example if a
// Transform were taken for something with a colour.
static_assert(ColorHolder<Swatch> && !AlphaHolder<Swatch>);
static_assert(AlphaHolder<Group> && !ColorHolder<Group>);
static_assert(!ColorHolder<Transform> && !AnchoredPositionHolder<Transform> && AnchoredPositionHolder<Panel>);

// Angles compare modulo 360.
void ExpectAngle(float actual, float expected) {
    // The remainder lies between -180 and 180, so -90 and 270 differ by 0, and angles on either
    // side of the wrap stay close.
    EXPECT_NEAR(std::remainder(actual - expected, 360.0), 0, 1e-3);
}

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

void ExpectNear(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5);
    EXPECT_NEAR(actual.g, expected.g, 1e-5);
    EXPECT_NEAR(actual.b, expected.b, 1e-5);
    EXPECT_NEAR(actual.a, expected.a, 1e-5);
}

class TweenShortcutsTest : public vantle::test::TweenFixture {
  protected:
    Transform* NewTransform(const char* name = "Object", Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->transform();
    }
};

TEST_F(TweenShortcutsTest, TransformScaleAndPositions) {
    Transform* parent = NewTransform("Parent");
    parent->SetLocalPosition({10, 0, 0});
    Transform* t = NewTransform("Child", parent);
    DOScale(t, 3, 1)->SetEase(Ease::Linear);
    DOLocalMove(t, {0, 4, 0}, 1)->SetEase(Ease::Linear);
    Transform* other = NewTransform("Other", parent);
    // These two tweens keep the default ease. They last 0.5 seconds and are read when finished, so
    // the shape of the curve does not matter.
    DOScale(other, {1, 2, 3}, 0.5f);
    DOMove(other, {10, 0, 8}, 0.5f);
    Steps(2);
    ExpectNear(t->localScale(), {2, 2, 2});
    ExpectNear(t->localPosition(), {0, 2, 0});
    ExpectNear(other->localScale(), {1, 2, 3});
    ExpectNear(other->localPosition(), {0, 0, 8});  // world (10, 0, 8) under the parent at x = 10
}

TEST_F(TweenShortcutsTest, LocalRotationTakesTheShortWayUnlessToldOtherwise) {
    Transform* fast = NewTransform();
    fast->SetLocalEulerAngles({0, 0, 350});
    DOLocalRotate(fast, {0, 0, 30}, 1)->SetEase(Ease::Linear);
    Transform* spinner = NewTransform();
    // Endless clockwise turns, one per second, each from where the last one ended.
    auto spin = DOLocalRotate(spinner, {0, 0, -360}, 1, RotateMode::FastBeyond360);
    spin->SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    Steps(1);
    ExpectAngle(fast->localEulerAngles().z, 0);  // 350 -> 30 by way of 0, not back past 180
    ExpectAngle(spinner->localEulerAngles().z, -90);
    // Nine steps make 2.25 turns, or -810 degrees, which is -90 modulo 360 with two loops
    // complete. Incremental loops shift the motion, but the tween's own end value stays -360.
    Steps(8);
    ExpectAngle(fast->localEulerAngles().z, 30);
    ExpectAngle(spinner->localEulerAngles().z, -90);
    EXPECT_EQ(spin->CompletedLoops(), 2);
    EXPECT_FLOAT_EQ(spin->endValue().z, -360);
}

TEST_F(TweenShortcutsTest, ColourAndFadeOfAnythingWithAColour) {
    Swatch mask;
    mask.SetColor(Color::clear());
    DOColor(&mask, Color(0, 0, 0, 0.7f), 1)->SetEase(Ease::Linear);
    Swatch label;
    DOFade(&label, 0, 1)->SetEase(Ease::Linear);
    Steps(2);
    ExpectNear(mask.color(), {0, 0, 0, 0.35f});
    ExpectNear(label.color(), {1, 1, 1, 0.5f});
    // The fade must read the current colour at each update and replace only its alpha. Writing
    // back a colour remembered from the start would undo this change to red.
    label.SetColor({1, 0, 0, label.color().a});  // its other channels are its own business
    Steps(2);
    ExpectNear(mask.color(), {0, 0, 0, 0.7f});
    ExpectNear(label.color(), {1, 0, 0, 0});
}

TEST_F(TweenShortcutsTest, FadeUsesTheAlphaOfItsOwnWhenThereIsOne) {
    Group group;
    DOFade(&group, 0, 1)->SetEase(Ease::Linear);
    FadingSwatch both;
    // This type has both a colour and an alpha. The fade has to pick the alpha, so the colour is
    // still plain white at the end.
    DOFade(&both, 0.5f, 1)->SetEase(Ease::Linear);
    Steps(4);
    EXPECT_FLOAT_EQ(group.alpha(), 0);
    EXPECT_FLOAT_EQ(both.alpha(), 0.5f);
    ExpectNear(both.color(), Color::white());
}

TEST_F(TweenShortcutsTest, AnchoredPosition) {
    Panel panel;
    panel.value = {100, 0};
    auto tween = DOAnchorPos(&panel, {0, -50}, 1);
    tween->SetEase(Ease::Linear);
    // Halfway from (100, 0) to (0, -50) is (50, -25). Stopping here also leaves the tween alive
    // for the kill below.
    Steps(2);
    EXPECT_FLOAT_EQ(panel.value.x, 50);
    EXPECT_FLOAT_EQ(panel.value.y, -25);
    EXPECT_EQ(tween->target(), &panel);
    // Kill finds tweens by their target and returns how many it ended, so the shortcut must have
    // registered the panel itself as the target.
    EXPECT_EQ(Tweens::Kill(&panel), 1);
}

TEST_F(TweenShortcutsTest, AnEngineObjectWithAColourEndsItsTweensWhenDestroyed) {
    int sets = 0;
    auto* tint = GameObject::Create("Tinted")->AddComponent<Tint>();
    tint->sets = &sets;
    auto tween = DOFade(tint, 0, 1);
    Step(kQuarter);
    // The tween holds a pointer to the component, so it has to end with it. The counter lives
    // outside the component and can still be read afterwards: it stays at the one call made before
    // the destruction.
    Object::DestroyImmediate(tint->gameObject());
    Steps(2);
    EXPECT_EQ(sets, 1);
    EXPECT_FALSE(tween.isActive());
}

TEST_F(TweenShortcutsTest, ANullTargetIsRefused) {
    EXPECT_THROW(DOScale(nullptr, 1, 1), std::invalid_argument);
    // A bare nullptr gives the template no type to deduce, hence the cast. DOScale takes a
    // Transform pointer and needs none.
    EXPECT_THROW(DOColor(static_cast<Swatch*>(nullptr), Color::black(), 1), std::invalid_argument);
}

}  // namespace
