/*
 * Drives the engine's routines, UI components, assets and timed invokes from Lua, and checks the
 * effect on the C++ objects themselves. The fixture starts the engine, binds its types, and adds
 * Work, whose static methods start C++ routines that a script can await. Objects made in C++ are
 * pushed as Lua globals, a chunk changes them, and the test reads them back through the C++
 * getters or through Global. Time moves only when a test calls Step, so waits and delays are
 * counted exactly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"
#include "engine/routine/StartRoutine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scripting/engine/EngineBindings.h"
#include "scripting/lua/ClassBinder.h"
#include "scripting/lua/LuaCoroutine.h"
#include "scripting/lua/LuaEnv.h"
#include "tests/support/EngineFixture.h"

using namespace Scripting;
using testing::HasSubstr;

namespace {

class Host : public Engine::Behaviour {
    VANTLE_TYPE(Host, "Tests.Host")
public:
    // Counts the calls made by name, so a test can tell one run from two.
    int reloads = 0;
    void Reload() { ++reloads; }
};

// Routines a subsystem would make visible to Lua.
struct Work {
    // Takes its arguments by value, because the coroutine frame outlives the call that created it.
    // With zero frames it would finish without waiting.
    static Engine::ValueRoutine<std::int64_t> Count(int frames, std::int64_t value) {
        for (int i = 0; i < frames; ++i) co_await Engine::NextFrame{};
        co_return value;
    }
    // Throws only after a frame, so the error appears when the routine is resumed and not in the
    // call that starts it.
    static Engine::ValueRoutine<std::int64_t> Fail() {
        co_await Engine::NextFrame{};
        throw std::runtime_error("the hotfix server refused");
    }
    // Starts the routine and returns its result handle at once. That handle is what a script
    // awaits, cancels or asks for its status.
    static Engine::RoutineResultPtr<std::int64_t> Size(int frames, std::int64_t value) {
        return Engine::StartRoutine(Count(frames, value));
    }
    static Engine::RoutineResultPtr<std::int64_t> TryHotfix() { return Engine::StartRoutine(Fail()); }
};

class EngineTypesTest : public vantle::test::EngineFixture {
protected:
    EngineTypesTest() {
        // Gives the member function a name that Invoke can look up, since C++ cannot find a method
        // by its string name.
        Engine::ComponentRegistry::Register<Host>().Invokable("Reload", &Host::Reload);
        StartEngine();
        BindEngine(env_);
        ClassBinder<Work>(env_, "Tests.Work")
            .StaticMethod<&Work::Size>("Size")
            .StaticMethod<&Work::TryHotfix>("TryHotfix");
    }

    void Run(const char* code) { env_.DoString(code, "test"); }
    std::string Global(const char* name) {
        lua_getglobal(env_.state(), name);
        // luaL_tolstring pushes the text on top of the original value, hence the pop of two. It
        // turns any value into text, so nil reads as "nil", a boolean as "true" or "false", and
        // the float 1 as "1.0".
        std::string v = luaL_tolstring(env_.state(), -1, nullptr);
        lua_pop(env_.state(), 2);
        return v;
    }
    // The chunk must define a global function named main. It runs up to its first wait before this
    // returns, and the caller then steps the frames.
    std::shared_ptr<LuaCoroutineOutcome> RunCoroutine(const char* code) {
        Run(code);
        auto outcome = std::make_shared<LuaCoroutineOutcome>();
        auto* host = Engine::GameObject::Create("H")->AddComponent<Host>();
        host->StartCoroutine(RunLuaCoroutine(env_.GetGlobalFunction("main"), outcome));
        return outcome;
    }

    LuaEnv env_;
};

TEST_F(EngineTypesTest, LuaStartsRoutinesAwaitsTheirValuesAndSeesTheirErrors) {
    // The status is read once before Await and once after it. Await raises a routine's failure as
    // a Lua error, so pcall can catch it and keep the text. The long routine would need 100 frames
    // but is cancelled right after its start, and both awaiting it and reading its result must
    // raise the cancellation.
    const auto outcome = RunCoroutine(R"(function main()
        local op = CS.Tests.Work.Size(3, 42)
        running = op.status
        value = Await(op)
        after = op.status
        local ok, err = pcall(Await, CS.Tests.Work.TryHotfix())
        failed = tostring(ok) .. ": " .. err
        local long = CS.Tests.Work.Size(100, 1)
        long:Cancel()
        local ok2, err2 = pcall(Await, long)
        cancelled = long.status .. " " .. tostring(long.cancelled) .. ": " .. err2
        local ok3, err3 = pcall(function() return long.result end)
        read = err3
    end)");
    // Three frames for the value and one for the failure fit into six with some slack. If
    // cancelling did not end the 100-frame wait, the loop would run out and the check below would
    // fail.
    for (int i = 0; i < 6 && !outcome->isDone(); ++i) Step();
    ASSERT_TRUE(outcome->isDone());
    // Stops the test with the script's own message, since the globals checked below would
    // otherwise fail without showing the cause.
    ASSERT_FALSE(outcome->failed()) << outcome->message;
    EXPECT_EQ(Global("running"), "Running");
    EXPECT_EQ(Global("value"), "42");
    EXPECT_EQ(Global("after"), "Succeeded");
    EXPECT_THAT(Global("failed"), HasSubstr("false: "));
    EXPECT_THAT(Global("failed"), HasSubstr("the hotfix server refused"));
    EXPECT_THAT(Global("cancelled"), HasSubstr("Cancelled true: "));
    EXPECT_THAT(Global("cancelled"), HasSubstr("The routine was cancelled"));
    EXPECT_THAT(Global("read"), HasSubstr("The routine was cancelled"));
}

TEST_F(EngineTypesTest, UiComponentsAndAssetsAreDrivenFromLua) {
    auto* go = Engine::GameObject::Create("Panel");
    auto* rect = go->AddComponent<Engine::RectTransform>();
    auto* image = go->AddComponent<Engine::Image>();
    auto* label = Engine::GameObject::Create("Label")->AddComponent<Engine::Text>();
    auto* raw = Engine::GameObject::Create("Raw")->AddComponent<Engine::RawImage>();
    auto texture = std::make_shared<Engine::Texture2D>(4, 2);
    const auto sprite = Engine::Sprite::Create(texture, {0, 0, 4, 2}, {0.5f, 0.5f});
    Stack<Engine::Image*>::Push(env_.state(), image);
    lua_setglobal(env_.state(), "image");
    Stack<Engine::Text*>::Push(env_.state(), label);
    lua_setglobal(env_.state(), "label");
    Stack<Engine::RawImage*>::Push(env_.state(), raw);
    lua_setglobal(env_.state(), "raw");
    // The sprite is pushed as a shared_ptr, while the components above go in as plain pointers
    // because their GameObjects own them.
    Stack<std::shared_ptr<Engine::Sprite>>::Push(env_.state(), sprite);
    lua_setglobal(env_.state(), "sprite");

    // The size is set through image.rectTransform, which must lead to the RectTransform on the
    // same GameObject. The texture t is local to the chunk, so after it ends the RawImage has to
    // keep it alive.
    Run(R"(
        image.sprite = sprite
        image.type = CS.Engine.Image.Type.Filled
        image.fillAmount = 0.25
        image.rectTransform.sizeDelta = CS.Engine.Vector2(300, 40)
        label.text = "合成 ready"
        label.alignment = CS.Engine.TextAnchor.MiddleCenter
        local t = CS.Engine.Texture2D(3, 5)
        t:SetPixel(1, 1, CS.Engine.Color(1, 0, 0, 1))
        raw.texture = t
        textureSize = sprite.texture.width .. "x" .. sprite.texture.height
        red = t:GetPixel(1, 1).r
        scene = CS.Engine.SceneManager.GetActiveScene()
        sceneInfo = tostring(scene:IsValid()) .. " " .. CS.Engine.LoadSceneMode.Additive
        classes = type(CS.Engine.SpriteAtlas) .. type(CS.Engine.AudioClip) .. type(CS.Engine.Font)
                  .. type(CS.Engine.Material) .. type(CS.Engine.RectTransform.Axis)
    )");
    EXPECT_EQ(image->sprite(), sprite);
    EXPECT_EQ(image->type(), Engine::Image::Type::Filled);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    EXPECT_EQ(rect->sizeDelta(), Engine::Vector2(300, 40));
    EXPECT_EQ(label->text(), "合成 ready");
    EXPECT_EQ(label->alignment(), Engine::TextAnchor::MiddleCenter);
    ASSERT_NE(raw->texture(), nullptr);
    // Width and height of the new texture differ, 3 and 5, so swapped arguments would show here.
    EXPECT_EQ(raw->texture()->height(), 5);
    EXPECT_EQ(Global("textureSize"), "4x2");
    EXPECT_EQ(Global("red"), "1.0");
    // An enum value arrives in Lua as a plain integer, so Additive joins the string as 1.
    EXPECT_EQ(Global("sceneInfo"), "true 1");
    // Five bound classes, each a table in Lua. A missing one would add "nil" to the string.
    EXPECT_EQ(Global("classes"), "tabletabletabletabletable");

    // A scene handle outlives its scene safely.
    Engine::Object::DestroyImmediate(go);
    // The label sits on its own GameObject, so it outlives the destroyed panel and can show the
    // result. An unknown scene name gives nil.
    Run("label.text = tostring(CS.Engine.SceneManager.GetSceneByName('nope'))");
    EXPECT_EQ(label->text(), "nil");
}

TEST_F(EngineTypesTest, LuaListensToAButtonsClicksWhileItIsInteractable) {
    auto* go = Engine::GameObject::Create("Play");
    go->AddComponent<Engine::RectTransform>();
    auto* button = go->AddComponent<Engine::Button>();
    Stack<Engine::GameObject*>::Push(env_.state(), go);
    lua_setglobal(env_.state(), "go");
    // OnClick is a global function so that a later chunk can pass the very same function to
    // RemoveListener.
    Run(R"(
        button = go:GetComponent(typeof(CS.Engine.Button))
        clicks = 0
        function OnClick() clicks = clicks + 1 end
        button.onClick:AddListener(OnClick)
        button.interactable = false
    )");
    Engine::PointerEventData click(nullptr);
    // The handler is called directly, without any pointer position or hit test, so only the
    // interactable flag decides whether the click counts.
    button->OnPointerClick(click);
    EXPECT_EQ(Global("clicks"), "0");
    Run("button.interactable = true");
    button->OnPointerClick(click);
    EXPECT_EQ(Global("clicks"), "1");
    // Records that the button is still interactable, so the unchanged count below is due to the
    // removed listener and not to a disabled button.
    Run("removed = button.onClick:RemoveListener(OnClick); interactable = button:IsInteractable()");
    button->OnPointerClick(click);
    EXPECT_EQ(Global("clicks"), "1");
    EXPECT_EQ(Global("removed"), "true");
    EXPECT_EQ(Global("interactable"), "true");
}

TEST_F(EngineTypesTest, BehavioursInvokeMembersByNameFromLua) {
    auto* host = Engine::GameObject::Create("Reloader")->AddComponent<Host>();
    // Bound here because scripts in this test need the type. Invoke, IsInvoking and CancelInvoke
    // come from the Behaviour base.
    ClassBinder<Host>(env_, "Tests.Host").Base<Engine::Behaviour>();
    Stack<Host*>::Push(env_.state(), host);
    lua_setglobal(env_.state(), "host");
    // Queues the same member twice, at 0.2 and at 5 seconds, and each call keeps its own timer.
    Run("host:Invoke('Reload', 0.2); host:Invoke('Reload', 5); pending = "
        "tostring(host:IsInvoking('Reload'))");
    EXPECT_EQ(Global("pending"), "true");
    // Passes the first delay but not the second, so exactly one call is due.
    Step(0.25);
    EXPECT_EQ(host->reloads, 1);
    // Without a name, CancelInvoke drops everything still pending, here the call due at 5 seconds.
    Run("host:CancelInvoke(); pending = tostring(host:IsInvoking('Reload'))");
    EXPECT_EQ(Global("pending"), "false");
}

}  // namespace
