// The UI extensions' costs:
// - 10 000 per-axis setter calls from Lua (t:SetLocalPosX(x)) against the same work done by
//   reading, changing and writing the whole local position from Lua;
// - one frame of a scroll view of 200 items (layout, the scroll step, the event system), and the
//   same frame drawn by the software renderer, while the list is moving.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/EventSystem.h"
#include "engine/input/StandaloneInputModule.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "scripting/lua/LuaEnv.h"
#include "scripting/lua/ObjectStack.h"
#include "shell/lua/LuaEnvBinders.h"
#include "shell/ui/LuaBindings.h"

namespace {

// Must equal the loop count written out in both Lua scripts below, because the item rate is
// computed from it.
constexpr int kCalls = 10'000;
constexpr int kItems = 200;

Engine::RuntimeOptions ManualOptions() {
    Engine::RuntimeOptions options;
    options.clock = std::make_shared<Engine::ManualClock>();
    return options;
}

// ---- per-axis setter against the whole position -------------------------------------------

constexpr const char* kPerAxis = "local t = ...; for i = 1, 10000 do t:SetLocalPosX(i) end";
// Each pass reads the property, changes the value and assigns the property back, where kPerAxis
// makes one method call. In both scripts "..." is the chunk's argument, the transform that Run
// pushes.
constexpr const char* kWhole =
    "local t = ...; for i = 1, 10000 do local p = t.localPosition; p.x = i; t.localPosition = p end";

// Holds a runtime, a Lua environment and one object whose transform the scripts move. The runtime
// is declared first, so it exists before the environment and the object are made and is destroyed
// after the environment.
class LuaTransform {
public:
    LuaTransform() {
        // The static initialiser runs once per process, so the binder is added a single time
        // however often the benchmarks build this class. It has to come before BindAll, which
        // applies the binders to this environment.
        static const bool added = (LuaEnvBinders::Add(&BindUi), true);
        (void)added;
        LuaEnvBinders::BindAll(env_);
        transform_ = Engine::GameObject::Create("Moved")->transform();
    }

    void Run(benchmark::State& state, const char* loop) {
        lua_State* L = env_.state();
        // This only compiles the script; it leaves either the function or an error message on top
        // of the stack.
        if (luaL_loadstring(L, loop) != LUA_OK) throw std::runtime_error(lua_tostring(L, -1));
        // The reference keeps the compiled function after it is popped, so compiling stays outside
        // the timed loop.
        const Scripting::LuaRef chunk(L, -1);
        lua_pop(L, 1);
        for (auto _ : state) {
            // The function goes on the stack before its argument, as Lua's calling convention
            // requires; the call takes one argument and keeps no results.
            chunk.Push();
            Scripting::Stack<Engine::Transform*>::Push(L, transform_);
            Scripting::ProtectedCall(L, 1, 0);
        }
        // One iteration is a whole script run, so 50 iterations count as 500000 items.
        state.SetItemsProcessed(state.iterations() * kCalls);
        benchmark::DoNotOptimize(transform_->localPosition());
    }

private:
    Engine::Runtime runtime_{ManualOptions()};
    Scripting::LuaEnv env_;
    Engine::Transform* transform_ = nullptr;
};

void BM_SetLocalPosXFromLua(benchmark::State& state) {
    LuaTransform bench;
    bench.Run(state, kPerAxis);
}
BENCHMARK(BM_SetLocalPosXFromLua)->Unit(benchmark::kMicrosecond);

void BM_WholeLocalPositionFromLua(benchmark::State& state) {
    LuaTransform bench;
    bench.Run(state, kWhole);
}
BENCHMARK(BM_WholeLocalPositionFromLua)->Unit(benchmark::kMicrosecond);

// ---- a frame of a scroll view with 200 items ------------------------------------------------

// A phone-sized overlay canvas with a masked vertical list of 200 rows (an image and a label
// each) laid out by a vertical layout group and sized by a fitter.
class ScrollList {
public:
    // Builds the scene once, outside the timed loop. The Step at the end runs a first frame, so
    // the work of starting up the new components is not measured.
    ScrollList() {
        // Matches the size of frame_, which the drawn benchmark renders into.
        Engine::Screen::SetResolution(360, 640);
        Engine::UIComponents::Register();
        Engine::GameObject* canvasObject = Engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::GraphicRaycaster>();
        Engine::GameObject* events = Engine::GameObject::Create("EventSystem");
        events->AddComponent<Engine::EventSystem>();
        events->AddComponent<Engine::StandaloneInputModule>();
        auto* view = Box("View", canvasObject->transform(), {0, 0}, {1, 1});
        // The anchors stretch the view over its parent and the size delta is added to that, so on
        // a 360 by 640 canvas the view is 320 by 560.
        view->SetSizeDelta({-40, -80});
        view->gameObject()->AddComponent<Engine::Image>()->SetColor({0.1f, 0.1f, 0.15f, 1});
        view->gameObject()->AddComponent<Engine::RectMask2D>();
        // Anchored to the top edge of the view with its pivot there too, so the content grows
        // downwards as rows are added.
        auto* content = Box("Content", view, {0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        auto* group = content->gameObject()->AddComponent<Engine::VerticalLayoutGroup>();
        // Rows keep the height set in AddRow. At 48 units each with gaps of 6, 200 rows take 9600
        // + 1194 = 10794 units, many times the height of the view.
        group->SetChildControlHeight(false);
        group->SetChildForceExpandHeight(false);
        group->SetSpacing(6);
        content->gameObject()->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(
            Engine::ContentSizeFitter::FitMode::PreferredSize);
        for (int i = 0; i < kItems; ++i) AddRow(content, i);
        scroll_ = view->gameObject()->AddComponent<Engine::ScrollRect>();
        scroll_->SetContent(content);
        scroll_->SetHorizontal(false);
        // The list may run past its ends, so it keeps moving however many frames the benchmark
        // asks for.
        scroll_->SetMovementType(Engine::ScrollRect::MovementType::Unrestricted);
        runtime_.Step(1.0 / 60);
    }

    // Keeps the list gliding so that every frame moves all 200 rows.
    void Frame() {
        // Set again before each step, so any slowing in one frame does not carry into the next. At
        // 600 units per second, a step of 1/60 second moves the list about 10 units.
        scroll_->SetVelocity({0, 600});
        runtime_.Step(1.0 / 60);
    }
    Engine::FrameBuffer& frame() { return frame_; }

private:
    static Engine::RectTransform* Box(const std::string& name, Engine::Transform* parent,
                                      Engine::Vector2 anchorMin, Engine::Vector2 anchorMax) {
        auto* rect = Engine::GameObject::Create(name, parent)->AddComponent<Engine::RectTransform>();
        rect->SetAnchorMin(anchorMin);
        rect->SetAnchorMax(anchorMax);
        // A zero size delta makes the box exactly as large as the area between its anchors.
        rect->SetSizeDelta({0, 0});
        return rect;
    }

    static void AddRow(Engine::RectTransform* content, int i) {
        auto* row = Engine::GameObject::Create("Row" + std::to_string(i), content)
                        ->AddComponent<Engine::RectTransform>();
        row->SetSizeDelta({0, 48});
        row->gameObject()->AddComponent<Engine::Image>()->SetColor({0.3f, 0.5f, 0.8f, 1});
        auto* label = Box("Label", row, {0, 0}, {1, 1});
        auto* text = label->gameObject()->AddComponent<Engine::Text>();
        text->SetText("Item " + std::to_string(i));
        text->SetFontSize(24);
    }

    // Declared first so that the runtime is already there when the constructor body creates the
    // scene objects.
    Engine::Runtime runtime_{ManualOptions()};
    Engine::ScrollRect* scroll_ = nullptr;
    Engine::FrameBuffer frame_{360, 640};
};

void BM_ScrollViewFrame200(benchmark::State& state) {
    ScrollList list;
    for (auto _ : state) list.Frame();
}
BENCHMARK(BM_ScrollViewFrame200)->Unit(benchmark::kMicrosecond);

void BM_ScrollViewFrame200Drawn(benchmark::State& state) {
    ScrollList list;
    for (auto _ : state) {
        list.Frame();
        // The scene and the step are those of the benchmark above, so the difference between the
        // two results is the cost of drawing.
        Engine::SoftwareRenderer::Render(list.frame());
    }
}
BENCHMARK(BM_ScrollViewFrame200Drawn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
