/*
 * Runs Lua scripts against the bound engine and shell types and compares what the scripts see with
 * the state on the C++ side. Each test builds its objects in C++, lets a script find them by name
 * and call the bound members, then reads the results through Eval or directly from the objects.
 * Scripts leave results in Lua globals, because locals end with their chunk and a later Eval could
 * not read them. The last two tests call the extension helpers from C++ without a script.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponents.h"
#include "shell/lua/EngineObjectExtention.h"
#include "shell/lua/LuaEnvBinders.h"
#include "shell/ui/LuaBindings.h"
#include "shell/ui/PageScrollRect.h"
#include "tests/lua_host/LuaHostFixture.h"

namespace vantle::test {
namespace {

using namespace Engine;

// Real Lua on the full binding of the player: the Lua host's engine with the UI binder added.
class UiLuaSurfaceTest : public LuaHostFixture {
protected:
    UiLuaSurfaceTest() {
        // The initialiser of a local static runs once, so the binder is added a single time
        // although each test builds a new fixture. It comes before Initialize() so that the UI
        // types are part of the binding. The comma expression only turns the call into a bool.
        static const bool added = (LuaEnvBinders::Add(&BindUi), true);
        (void)added;
        UIComponents::Register();
        PhysicsComponents::Register();
        PageScrollRect::Register();
        Initialize();
    }

    // "Parent" with three children.
    Transform* Family(const std::string& name) {
        Transform* parent = GameObject::Create(name)->transform();
        for (const char* child : {"A", "B", "C"}) GameObject::Create(child, parent);
        return parent;
    }
};

TEST_F(UiLuaSurfaceTest, RemoveChildrenDetachesAtOnceWhileDestroyAllChildrenWaitsForTheFrameEnd) {
    Transform* removed = Family("Removed");
    Transform* destroyed = Family("Destroyed");
    // One call goes through the game object and the other through the transform. The handle to the
    // first child is taken beforehand, since the parent can't lead to it once it is detached.
    Run(R"lua(
        removed = CS.Engine.GameObject.Find('Removed')
        destroyed = CS.Engine.GameObject.Find('Destroyed')
        firstRemoved = removed.transform:GetChild(0).gameObject
        removed:RemoveChildren()
        destroyed.transform:DestroyAllChildren()
    )lua");
    EXPECT_EQ(0, removed->childCount());
    EXPECT_EQ(3, destroyed->childCount());
    // Detached, not yet gone: the engine destroys at the end of the frame.
    EXPECT_FALSE(Eval<bool>("return IsNull(firstRemoved)"));
    EXPECT_TRUE(Eval<bool>("return firstRemoved.transform.parent == nil"));
    Step();
    // The Lua variable still holds its handle after the object is gone; IsNull is how a script
    // tells the two states apart.
    EXPECT_TRUE(Eval<bool>("return IsNull(firstRemoved)"));
    EXPECT_EQ(0, destroyed->childCount());
}

TEST_F(UiLuaSurfaceTest, TransformSettersAreExtensionMethodsOfEveryTransform) {
    auto* rect = GameObject::Create("Rect")->AddComponent<RectTransform>();
    rect->SetAnchoredPosition({1, 2});
    Transform* plain = GameObject::Create("Plain")->transform();
    plain->SetLocalEulerAngles({10, 0, 0});
    // SetLocalScaleXY is called on a RectTransform and the others on a plain Transform, so the
    // extensions are reachable from the derived type too. SetLocalPosZ is called in its static
    // form with the target as first argument. SetPos comes last and replaces the z of 6 with 9.
    // GetPos returns three separate values.
    Run(R"lua(
        local rect = CS.Engine.GameObject.Find('Rect'):GetComponent(typeof(CS.Engine.RectTransform))
        rect:SetAnchoredPosX(7)
        rect:SetLocalScaleXY(3)
        local plain = CS.Engine.GameObject.Find('Plain').transform
        plain:SetLocalRotationZ(30)
        plain:SetLocalPosXY(4, 5)
        CS.TransformExt.SetLocalPosZ(plain, 6)
        plain.gameObject:SetPos(4, 5, 9)
        px, py, pz = plain.gameObject:GetPos()
    )lua");
    EXPECT_EQ(Vector2(7, 2), rect->anchoredPosition());
    // One argument sets both x and y, while z keeps its default of 1.
    EXPECT_EQ(Vector3(3, 3, 1), rect->localScale());
    EXPECT_NEAR(10, plain->localEulerAngles().x, 1e-3);
    EXPECT_NEAR(30, plain->localEulerAngles().z, 1e-3);
    // The object has no parent, so the local values set by the script are also its world position.
    EXPECT_EQ(Vector3(4, 5, 9), plain->position());
    EXPECT_EQ(9, Eval<double>("return pz"));
    EXPECT_EQ(4, Eval<double>("return px"));
}

TEST_F(UiLuaSurfaceTest, ADestroyedTargetIsALuaErrorNamingTheMember) {
    GameObject::Create("Gone");
    // The variable t outlives its native object, and both call forms are made through it. pcall
    // turns the raised errors into values, so the script itself finishes and the messages can be
    // examined.
    Run(R"lua(
        local t = CS.Engine.GameObject.Find('Gone').transform
        CS.Engine.Object.DestroyImmediate(t.gameObject)
        ok, message = pcall(function() t:SetLocalPosX(1) end)
        okStatic, messageStatic = pcall(function() CS.EngineObjectExtention.RemoveChildren(t) end)
    )lua");
    EXPECT_FALSE(Eval<bool>("return ok"));
    // The text must carry the member's name and the reason, so that a script author can find the
    // failing call.
    EXPECT_NE(std::string::npos, Eval<std::string>("return message").find("SetLocalPosX"));
    EXPECT_NE(std::string::npos, Eval<std::string>("return message").find("destroyed")) << Eval<std::string>("return message");
    EXPECT_FALSE(Eval<bool>("return okStatic"));
}

TEST_F(UiLuaSurfaceTest, RayCastsReturnTheirHitAsAValue) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 0, 5});
    wall->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    GameObject* tile = GameObject::Create("Tile");
    tile->transform()->SetPosition({3, 0, 1});
    tile->SetLayer(8);
    tile->AddComponent<BoxCollider2D>();
    // The length 3 ends before the wall's near face, so that cast finds nothing, although the mask
    // -1 admits every layer. The 2D cast with a ray runs along z from (3, 0, -4) and passes
    // through the tile at x = 3. The mask 1 << 8 selects the tile's layer 8, while the mask 1
    // selects layer 0 only and misses it.
    Run(R"lua(
        local V3, V2 = CS.Engine.Vector3, CS.Engine.Vector2
        local ray = CS.Engine.Ray(V3(0, 0, 0), V3(0, 0, 1))
        local hit = CS.RaycastWithHit.Raycast(ray)
        hitName, hitDistance = hit.collider.gameObject.name, hit.distance
        short = CS.RaycastWithHit.RaycastWithLengthAndLayerMask(ray, 3, -1).collider
        local hit2 = CS.RaycastWithHit.Raycast2D(V2(0, 0), V2(1, 0))
        name2, distance2 = hit2.transform.gameObject.name, hit2.distance
        local down = CS.Engine.Ray(V3(3, 0, -4), V3(0, 0, 1))
        through = CS.RaycastWithHit.Raycast2DWithLengthAndLayerMask(down, 10, 1 << 8).collider.gameObject.name
        otherLayer = CS.RaycastWithHit.Raycast2DWithLengthAndLayerMask(down, 10, 1).hit
    )lua");
    EXPECT_EQ("Wall", Eval<std::string>("return hitName"));
    // The wall is 2 deep and centred at z = 5, so its near face is at z = 4.
    EXPECT_NEAR(4, Eval<double>("return hitDistance"), 1e-5);
    EXPECT_TRUE(Eval<bool>("return short == nil"));  // an empty hit
    EXPECT_EQ("Tile", Eval<std::string>("return name2"));
    // The tile's box has the default width of 1 around x = 3, so its left edge is at 2.5. Its z
    // plays no part in this cast.
    EXPECT_NEAR(2.5, Eval<double>("return distance2"), 1e-5);
    EXPECT_EQ("Tile", Eval<std::string>("return through"));
    EXPECT_FALSE(Eval<bool>("return otherLayer"));
}

TEST_F(UiLuaSurfaceTest, ThePagedScrollViewIsDrivenFromLua) {
    GameObject* go = GameObject::Create("Pages");
    auto* view = go->AddComponent<RectTransform>();
    view->SetSizeDelta({100, 50});
    auto* content = GameObject::Create("Content", view)->AddComponent<RectTransform>();
    content->SetAnchorMin({0, 0});
    content->SetAnchorMax({0, 0});
    content->SetPivot({0, 0});
    content->SetSizeDelta({500, 50});
    content->SetAnchoredPosition({-50, -25});  // left edges aligned
    go->AddComponent<PageScrollRect>()->SetContent(content);
    // Limits scrolling to the horizontal axis and requests page 3 of 5. The listener keeps only
    // the latest x value. The assertion checks that the nested enum is bound and that Elastic is
    // the default.
    Run(R"lua(
        pages = CS.Engine.GameObject.Find('Pages'):GetComponent(typeof(CS.PageScrollRect))
        pages.vertical = false
        pages.page = 5
        pages.targetPage = 3
        seen = 0
        pages.onValueChanged:AddListener(function(v) seen = v.x end)
        assert(pages.movementType == CS.PageScrollRect.MovementType.Elastic)
    )lua");
    // targetPage goes back to 0 when the view has arrived, which serves as the end signal here.
    RunUntil([&] { return Eval<int>("return pages.targetPage") == 0; }, 300);
    // Pages count from 1, so page 3 of 5 lies at (3 - 1) / (5 - 1) = 0.5 of the scroll range.
    EXPECT_NEAR(0.5, Eval<double>("return pages.horizontalNormalizedPosition"), 1e-3);
    EXPECT_NEAR(0.5, Eval<double>("return seen"), 1e-3);
    Run("tween = pages:DOHorizontalNormalizedPos(1, 0.5)");
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_NEAR(1, Eval<double>("return pages.horizontalNormalizedPosition"), 1e-3);
    // A velocity is set first, so that reading 0 afterwards shows that StopDragMove cleared it.
    Run("pages.velocity = CS.Engine.Vector2(300, 0); pages:StopDragMove()");
    EXPECT_EQ(0, Eval<double>("return pages.velocity.x"));
}

TEST_F(UiLuaSurfaceTest, TheTwoKeyDictionaryAddsAnInnerDictionaryWhenRead) {
    // ContainsKey is chosen by the number of arguments: one asks for the outer key, two for the
    // pair. Item reads the inner dictionary and thereby creates it. Count is a property, so it is
    // read without a call.
    Run(R"lua(
        local d = CS.MultiKeyDictionary()
        before = d:ContainsKey('a')
        local inner = d:Item('a')
        afterRead = d:ContainsKey('a')
        d:Set('a', 'b', 'value')
        both = d:ContainsKey('a', 'b')
        value = d:Get('a', 'b')
        count = d.Count
    )lua");
    EXPECT_FALSE(Eval<bool>("return before"));
    EXPECT_TRUE(Eval<bool>("return afterRead"));
    EXPECT_TRUE(Eval<bool>("return both"));
    EXPECT_EQ("value", Eval<std::string>("return value"));
    // Counts outer keys only; Set reuses the inner dictionary that the read created.
    EXPECT_EQ(1, Eval<int>("return count"));
}

TEST_F(UiLuaSurfaceTest, RotateToPointMovesOnASpiralArcAtHalfATurnASecond) {
    Transform* t = GameObject::Create("Orbiter")->transform();
    // The arguments are start, end and centre. Seen from the centre, the start lies at angle 0
    // with radius 1 and the end at 90 degrees with radius 2. At 180 degrees a second the quarter
    // turn takes 0.5 s.
    auto tween = EngineObjectExtention::DORotateToPoint(t, {11, 0, 5}, {10, 2, 5}, {10, 0, 5});
    // Without linear easing, half the time would not have to mean half the arc, and the midpoint
    // below could not be predicted.
    tween->SetEase(Ease::Linear);
    EXPECT_NEAR(0.5, tween->Duration(), 1e-6);  // a quarter turn
    Step(0.25);
    const Vector3 mid = t->position();
    // The angle is 45 degrees, 0.7853982 in radians, and the radius 1.5, which puts the point near
    // (11.06, 1.06).
    EXPECT_NEAR(1.5f * std::cos(0.7853982f) + 10, mid.x,
                1e-3);  // half way round, radius half way from 1 to 2
    EXPECT_NEAR(1.5f * std::sin(0.7853982f), mid.y, 1e-3);
    EXPECT_EQ(5, mid.z);  // the centre's z
    // Takes the total to 0.55 s, past the duration, so the tween has to stop exactly at its end
    // point.
    Step(0.3);
    EXPECT_NEAR(10, t->position().x, 1e-3);
    EXPECT_NEAR(2, t->position().y, 1e-3);
    // Clockwise when the end lies clockwise of the start.
    auto back = EngineObjectExtention::DORotateToPoint(t, {10, 2, 0}, {11, 0, 0}, {10, 0, 0});
    back->SetEase(Ease::Linear);
    Step(0.25);
    // The short way passes 45 degrees at this moment. The long way round would be at 135 degrees,
    // where x is below 10, so this check tells the directions apart.
    EXPECT_GT(t->position().x, 10);
    EXPECT_GT(t->position().y, 0);
}

TEST_F(UiLuaSurfaceTest, AttachSpriteFitsTheBoxToTheSprite) {
    auto texture = std::make_shared<Texture2D>(64, 32);
    auto sprite = Sprite::Create(texture, {0, 0, 64, 32}, {0, 0}, 100);  // pivot at the bottom-left
    auto* box = GameObject::Create("Box")->AddComponent<BoxCollider2D>();
    EngineObjectExtention::AttachSprite(box, sprite.get());
    // At 100 pixels per unit the sprite is 0.64 by 0.32 units. Its pivot is a corner, so its
    // centre lies half of that away, at (0.32, 0.16).
    EXPECT_NEAR(0.32f, box->offset().x, 1e-6);
    EXPECT_NEAR(0.16f, box->offset().y, 1e-6);
    EXPECT_EQ(Vector2(64, 32), box->size());
}

}  // namespace
}  // namespace vantle::test
