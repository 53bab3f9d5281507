/*
 * Runs the game frame by frame and owns the scenes, hook lists and queues that a frame works
 * through. Starts, queued destroys and scene requests are only recorded when asked for, and Frame
 * drains each queue at its own point in the order. A queue is swapped into a local before it is
 * walked, so callbacks may add to it freely. Destruction has two stages: the object is marked dead
 * and unlinked, then Bury holds its memory until callDepth_ is back at zero.
 */
#include "engine/core/Runtime.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/StackTrace.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneDocument.h"

namespace Engine {
namespace {

Runtime* g_current = nullptr;
// Limits catching up after a long frame: with a fixed step of 0.02, one frame advances fixedTime
// by at most 1 second and later frames do the rest.
constexpr int kMaxFixedStepsPerFrame = 50;
// Keeps an OnDestroy that goes on destroying new objects from hanging the frame; what remains
// stays queued for the next one.
constexpr int kMaxDestroyPasses = 64;
constexpr const char* kKeptSceneName = "DontDestroyOnLoad";

}  // namespace

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
    if (g_current) throw std::logic_error("only one engine runtime may exist at a time");
    g_current = this;
    if (!options_.clock) options_.clock = std::make_shared<RealClock>();
    MainThreadQueue::BindMainThread();
    // The time state is static and outlives a runtime, so a second runtime must reset it. Reading
    // the clock here makes the first delta count from construction, not from the clock's zero.
    Time::state() = TimeState{};
    lastFrameClock_ = options_.clock->Now();
    activeScene_ = CreateScene("Untitled");
    if (!options_.persistentDataPath.empty()) PlayerPrefs::Open(options_.persistentDataPath);
    // Goes in first, and AddSceneProvider inserts at the front, so this one ends up as the last
    // resort. A missing file gives null, which lets the caller report the scene as not found.
    AddSceneProvider([this](const std::string& name) -> std::shared_ptr<const SceneDocument> {
        const auto path = options_.dataPath / "Scenes" / (name + ".scene.json");
        auto text = ReadFile(path);
        if (!text) return nullptr;
        return std::make_shared<const SceneDocument>(SceneDocument::Parse(*text, path.string()));
    });
}

Runtime::~Runtime() {
    Shutdown();
    FreeBuried();
    // Cleared last, because the CallScopes opened during Shutdown find the runtime through this
    // pointer.
    g_current = nullptr;
}

Runtime* Runtime::Current() { return g_current; }

void Runtime::LogEscaped(const std::exception* e) {
    if (e) {
        Debug::LogException(*e);
    } else {
        Debug::Write(LogType::Exception, "Exception: unknown exception", StackTrace::Current(1));
    }
}

// ---- frame -------------------------------------------------------------------------------

Runtime::CallScope::CallScope() : runtime_(g_current) {
    // The runtime is remembered at construction so that the destructor lowers the same counter it
    // raised. Without a runtime the scope does nothing.
    if (runtime_) ++runtime_->callDepth_;
}

Runtime::CallScope::~CallScope() {
    // Frame raises the depth to 1 and an Invoke inside it to 2; closing the Invoke frees nothing,
    // closing the frame does.
    if (runtime_ && --runtime_->callDepth_ == 0) runtime_->FreeBuried();
}

void Runtime::Bury(std::unique_ptr<Object> object) {
    // With no scope open, the object is freed when the parameter goes out of scope on return.
    if (callDepth_ > 0) buried_.push_back(std::move(object));
}

void Runtime::FreeBuried() {
    // Destructors may bury more (a component whose destructor drops an object it owns).
    while (!buried_.empty()) {
        std::vector<std::unique_ptr<Object>> batch;
        // Swapped out so that a destructor adding to buried_ does not change the vector being
        // emptied.
        batch.swap(buried_);
    }
}

void Runtime::Frame() {
    // Spans the whole frame, so raw pointers held by one stage stay readable even when a callback
    // destroys their object.
    CallScope scope;
    // Taken before the clock is read, so a change in time freezing already counts for this frame.
    if (Application::TakePauseToggle()) Application::SetPaused(!Application::isPaused());
    AdvanceTime();
    RunFixedSteps();
    MainThreadQueue::Drain();
    Invoke([&] { inputStep_.Invoke(); });
    // Comes before the pending Starts so that those queued while a scene loads run in this frame,
    // ahead of Update.
    ApplySceneRequests();
    RunPendingStarts();
    update_.ForEach([](Behaviour* b) {
        // Asked right before the call, since an earlier behaviour in the same pass may have
        // changed the answer.
        if (b->receivesUpdates()) Invoke([b] { b->Update(); });
    });
    routines_.Tick();
    lateUpdate_.ForEach([](Behaviour* b) {
        if (b->receivesUpdates()) Invoke([b] { b->LateUpdate(); });
    });
    Invoke([&] { lateStep_.Invoke(); });
    onGui_.ForEach([](Behaviour* b) {
        if (b->isAlive() && b->isActiveAndEnabled() && !b->isDestroyPending()) Invoke([b] { b->OnGUI(); });
    });
    ProcessDestroyQueue();
}

void Runtime::Step(double dt) {
    auto* manual = dynamic_cast<ManualClock*>(options_.clock.get());
    if (!manual) throw std::logic_error("Runtime::Step needs a manual clock");
    manual->Advance(dt);
    Frame();
}

bool Runtime::RunUntil(const std::function<bool()>& pred, int maxFrames, double dt) {
    // The predicate is not tested before the first step: one that already holds still costs a
    // frame, and maxFrames of 0 returns false without asking it.
    for (int i = 0; i < maxFrames; ++i) {
        Step(dt);
        if (pred()) return true;
    }
    return false;
}

int Runtime::Run(int maxFrames, double maxSeconds) {
    int frames = 0;
    const double start = options_.clock->Now();
    // A quit requested during a frame lets that frame finish; one requested before Run gives 0
    // frames.
    while (!quitRequested_) {
        const double frameStart = options_.clock->Now();
        Frame();
        ++frames;
        if (maxFrames > 0 && frames >= maxFrames) break;
        if (maxSeconds > 0 && options_.clock->Now() - start >= maxSeconds) break;
        const int fps = Time::targetFrameRate();
        // Measured from the start of the frame, so the work counts towards the interval: at 50
        // fps, a frame begun at 10.00 waits until 10.02 whether it took 5 ms or 15 ms.
        if (fps > 0) options_.clock->WaitUntil(frameStart + 1.0 / fps);
    }
    return frames;
}

void Runtime::AdvanceTime() {
    TimeState& t = Time::state();
    const double now = options_.clock->Now();
    // A clock that goes backwards gives a delta of zero, never a negative one.
    double unscaled = std::max(0.0, now - lastFrameClock_);
    // Moves on even while frozen, so the time spent paused is dropped instead of piling up into
    // one large delta.
    lastFrameClock_ = now;
    if (timeFrozen_ || skipNextDelta_) unscaled = 0;
    skipNextDelta_ = false;
    t.unscaledDeltaTime = static_cast<float>(unscaled);
    // The cap applies before the scale and to scaled time only: a 0.5 s hitch with a maximum of
    // 0.1 and a scale of 2 gives deltaTime 0.2 and unscaledDeltaTime 0.5.
    t.deltaTime = static_cast<float>(std::min<double>(unscaled, t.maximumDeltaTime) * t.timeScale);
    t.time += t.deltaTime;
    t.unscaledTime += unscaled;
    t.realtimeSinceStartup = now;
    ++t.frameCount;
}

void Runtime::RunFixedSteps() {
    TimeState& t = Time::state();
    // A step of zero or less would never catch up with time, and each frame would run the full cap
    // of steps.
    if (t.fixedDeltaTime <= 0) return;
    // With fixedTime 1.00, a step of 0.02 and time 1.05, this runs at 1.02 and 1.04; the remaining
    // 0.01 waits for a later frame.
    for (int i = 0; i < kMaxFixedStepsPerFrame && t.fixedTime + t.fixedDeltaTime <= t.time; ++i) {
        t.fixedTime += t.fixedDeltaTime;
        fixedUpdate_.ForEach([](Behaviour* b) {
            if (b->receivesUpdates()) Invoke([b] { b->FixedUpdate(); });
        });
    }
}

void Runtime::RunPendingStarts() {
    std::vector<Ref<Behaviour>> queue;
    // A Start queued by another Start lands in the fresh queue and runs next frame.
    queue.swap(startQueue_);
    for (const Ref<Behaviour>& ref : queue) {
        Behaviour* b = ref.get();
        if (!b) continue;
        // Cleared before the checks, so a behaviour skipped here because it is inactive can be
        // queued again later.
        b->startQueued_ = false;
        if (b->started_ || !b->isActiveAndEnabled() || b->isDestroyPending()) continue;
        // Set before the call: a Start that throws is not repeated, and QueueStart from inside it
        // is ignored.
        b->started_ = true;
        Invoke([b] { b->Start(); });
    }
}

// ---- lifecycle plumbing ------------------------------------------------------------------

void Runtime::RegisterBehaviour(Behaviour* b) {
    // Each hook owns the bit at its enum value, so value 2 tests mask 4. Behaviours without a hook
    // never enter its list.
    const auto has = [b](FrameHook hook) { return (b->hookMask_ & (1u << static_cast<unsigned>(hook))) != 0; };
    if (has(FrameHook::FixedUpdate)) fixedUpdate_.Add(b);
    if (has(FrameHook::Update)) update_.Add(b);
    if (has(FrameHook::LateUpdate)) lateUpdate_.Add(b);
    if (has(FrameHook::OnGUI)) onGui_.Add(b);
}

void Runtime::UnregisterBehaviour(Behaviour* b) {
    fixedUpdate_.Remove(b);
    update_.Remove(b);
    lateUpdate_.Remove(b);
    onGui_.Remove(b);
}

void Runtime::QueueStart(Behaviour* b) {
    // The two flags allow one queue entry at a time and none once Start has run.
    if (b->started_ || b->startQueued_) return;
    b->startQueued_ = true;
    startQueue_.emplace_back(b);
}

// Queuing an object twice is harmless, because the second handle reads empty once the first has
// destroyed it.
void Runtime::QueueDestroy(Object* object) { destroyQueue_.emplace_back(object); }

void Runtime::ProcessDestroyQueue() {
    // OnDestroy may destroy more; those go in the same frame.
    for (int pass = 0; pass < kMaxDestroyPasses && !destroyQueue_.empty(); ++pass) {
        std::vector<Ref<Object>> queue;
        queue.swap(destroyQueue_);
        for (const Ref<Object>& ref : queue) {
            Object* object = ref.get();
            if (auto* go = dynamic_cast<GameObject*>(object)) DestroyGameObjectNow(go);
            else if (auto* component = dynamic_cast<Component*>(object)) DestroyComponentNow(component);
        }
    }
}

void Runtime::CallOnDestroy(Behaviour* b) {
    if (b->awoken_ && !b->destroyCalled_) {
        // Set before the call so that a destroy made from inside OnDestroy cannot trigger it
        // again.
        b->destroyCalled_ = true;
        Invoke([b] { b->OnDestroy(); });
    }
    // Follows OnDestroy so that routines started in that callback are stopped too.
    routines_.StopAll(b);
    UnregisterBehaviour(b);
}

// A tree is destroyed by one walk: whatever its callbacks destroy inside the tree meanwhile is
// left to that walk, so each behaviour gets OnDisable, then OnDestroy, once.
void Runtime::DestroyGameObjectNow(GameObject* go) {
    if (!IsAlive(go) || go->destroyStarted()) return;
    CallScope scope;
    go->MarkTreeDestroyPending(true);
    // Callbacks may move or destroy objects, so the walk uses weak handles to the tree as it was
    // at the start and skips those that have become empty.
    const std::vector<Ref<GameObject>> tree = go->TreeSnapshot();
    const auto forEachBehaviour = [&tree](const auto& call) {
        for (const Ref<GameObject>& object : tree) {
            if (!object) continue;
            for (const Ref<Behaviour>& ref : object->BehaviourSnapshot()) {
                if (Behaviour* b = ref.get()) call(*object, b);
            }
        }
    };
    // Also when a deactivation was under way (an OnDisable of it destroyed this): the whole tree
    // is inactive now, and every component still enabled is disabled here, in hierarchy order.
    forEachBehaviour([](GameObject& object, Behaviour* b) { object.DeactivateComponent(b); });
    // A separate pass, so the whole tree has been disabled before the first OnDestroy runs.
    forEachBehaviour([this](GameObject&, Behaviour* b) { CallOnDestroy(b); });
    // Marked dead only after the callbacks, so an OnDestroy can still reach the rest of its tree
    // through handles.
    go->VisitTree([](GameObject* g) {
        for (auto& c : g->components_) c->MarkDead();
        g->MarkDead();
    });
    std::unique_ptr<GameObject> owned;
    if (go->parent_) owned = go->parent_->DetachChild(go);
    else if (go->scene_) owned = go->scene_->TakeRoot(go);
    // A detached tree (a prefab asset) belongs to whoever holds it; it is only marked dead here.
    Bury(std::move(owned));
}

void Runtime::DestroyComponentNow(Component* component) {
    if (!IsAlive(component) || component->destroyStarted()) return;
    CallScope scope;
    component->SetDestroyStarted();
    component->SetDestroyPending();
    GameObject* go = component->gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        go->DeactivateComponent(b);
        CallOnDestroy(b);
    }
    component->MarkDead();
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == component; });
    if (it == list.end()) return;
    // Moved out before the erase, which would otherwise free the component at once while a caller
    // may still be using it.
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    Bury(std::move(owned));
}

void Runtime::ForEachBehaviour(const std::function<void(Behaviour*)>& call) {
    CallScope scope;
    // Collected first and called afterwards, because a callback may change the scenes and trees
    // being walked. Behaviours created meanwhile are not called, and destroyed ones are skipped.
    std::vector<Ref<Behaviour>> all;
    for (const auto& scene : scenes_) {
        for (const auto& root : scene->roots_) {
            root->VisitTree([&](GameObject* g) {
                for (const auto& c : g->components_) {
                    auto* b = dynamic_cast<Behaviour*>(c.get());
                    if (b && b->awoken_ && !b->isDestroyPending()) all.emplace_back(b);
                }
            }, false);
        }
    }
    for (const Ref<Behaviour>& ref : all) {
        if (Behaviour* b = ref.get()) Invoke([&] { call(b); });
    }
}

void Runtime::FreezeTime(bool frozen) {
    // Only the change from frozen to running skips a delta, so a repeated unfreeze costs no time.
    if (timeFrozen_ && !frozen) skipNextDelta_ = true;
    timeFrozen_ = frozen;
}

void Runtime::SetPaused(bool paused) {
    ForEachBehaviour([paused](Behaviour* b) { b->OnApplicationPause(paused); });
}

void Runtime::SetFocused(bool focused) {
    ForEachBehaviour([focused](Behaviour* b) { b->OnApplicationFocus(focused); });
}

void Runtime::Shutdown() {
    if (shutDown_) return;
    // Set first, so a Shutdown called from OnApplicationQuit returns at once.
    shutDown_ = true;
    CallScope scope;
    ForEachBehaviour([](Behaviour* b) { b->OnApplicationQuit(); });
    // Copied because DestroyScene erases from scenes_. The kept scene goes last, so its objects
    // are still there while the other scenes run their OnDestroy.
    std::vector<Scene*> order;
    for (const auto& scene : scenes_) {
        if (scene.get() != keptScene_) order.push_back(scene.get());
    }
    if (keptScene_) order.push_back(keptScene_);
    for (Scene* scene : order) DestroyScene(scene);
    ProcessDestroyQueue();
    routines_.Clear();
    // Closed after the last callbacks, so values set in OnApplicationQuit or OnDestroy are still
    // saved.
    PlayerPrefs::Close();
}

// ---- scenes ------------------------------------------------------------------------------

Scene* Runtime::CreateScene(std::string name) {
    // Handles count up from 1 and are not reused. Scenes are held by pointer, so a Scene* stays
    // valid when the vector grows.
    scenes_.push_back(std::make_unique<Scene>(++nextSceneHandle_, std::move(name)));
    return scenes_.back().get();
}

bool Runtime::SetActiveScene(Scene* scene) {
    // Compares addresses without reading the scene, so a pointer to one already unloaded is
    // refused.
    const bool known = std::any_of(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
    if (!known || scene == keptScene_) return false;
    activeScene_ = scene;
    return true;
}

Scene* Runtime::keptScene() {
    if (!keptScene_) keptScene_ = CreateScene(kKeptSceneName);
    return keptScene_;
}

void Runtime::AddSceneProvider(SceneProvider provider) {
    sceneProviders_.insert(sceneProviders_.begin(), std::move(provider));
}

std::shared_ptr<const SceneDocument> Runtime::FindScene(const std::string& name) {
    for (const SceneProvider& provider : sceneProviders_) {
        if (auto document = provider(name)) return document;
    }
    return nullptr;
}

std::shared_ptr<AsyncOperation> Runtime::LoadScene(std::string name, LoadSceneMode mode) {
    return LoadScene(std::move(name), nullptr, mode);
}

std::shared_ptr<AsyncOperation> Runtime::LoadScene(std::string name, std::shared_ptr<const SceneDocument> document,
                                                   LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    sceneRequests_.push_back({std::move(name), std::move(document), mode, operation, nullptr});
    return operation;
}

std::shared_ptr<AsyncOperation> Runtime::UnloadScene(Scene* scene) {
    auto operation = std::make_shared<AsyncOperation>();
    sceneRequests_.push_back({{}, nullptr, LoadSceneMode::Additive, operation, scene});
    return operation;
}

void Runtime::ApplySceneRequests() {
    std::vector<PendingLoad> requests;
    // Requests are applied in the order they were made; those added by callbacks meanwhile wait
    // for the next frame.
    requests.swap(sceneRequests_);
    for (PendingLoad& request : requests) {
        if (request.unload) ApplyUnload(request);
        else ApplyLoad(request);
    }
}

void Runtime::ApplyUnload(PendingLoad& request) {
    const bool known =
        std::any_of(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == request.unload; });
    // An earlier request may have removed the scene: of two unloads queued for the same one, the
    // first completes and the second fails.
    if (!known || request.unload == keptScene_) {
        request.operation->Fail("Scene to unload is not loaded");
        return;
    }
    DestroyScene(request.unload);
    request.operation->Complete();
}

// A malformed scene is the package's fault, not the engine's: one error naming the problem, no trace.
std::shared_ptr<const SceneDocument> Runtime::FindRequestedScene(const PendingLoad& request) {
    try {
        // A document passed in wins over the providers; the name then only labels the new scene.
        if (request.document) return request.document;
        if (auto document = FindScene(request.name)) return document;
        const std::string message =
            fmt::format("Scene '{}' couldn't be loaded because it is not in the package", request.name);
        Debug::LogError(message);
        request.operation->Fail(message);
    } catch (const SceneFormatError& e) {
        const std::string message = fmt::format("[Scene] {}", e.what());
        Debug::Write(LogType::Error, message, {});
        request.operation->Fail(message);
    }
    return nullptr;
}

void Runtime::ApplyLoad(PendingLoad& request) {
    // Looked up before anything is destroyed, so a failed Single load leaves the current scenes
    // running.
    const std::shared_ptr<const SceneDocument> document = FindRequestedScene(request);
    if (!document) return;
    if (request.mode == LoadSceneMode::Single) {
        std::vector<Scene*> old;
        for (const auto& scene : scenes_) {
            if (scene.get() != keptScene_) old.push_back(scene.get());
        }
        for (Scene* scene : old) DestroyScene(scene);
    }
    Scene* scene = CreateScene(request.name);
    // An additive load leaves the active scene alone unless there is none.
    if (request.mode == LoadSceneMode::Single || !activeScene_) activeScene_ = scene;
    auto roots = SceneBuilder::Build(document->roots);
    // All roots are placed before the first is activated, so its callbacks find the scene
    // complete. They may also destroy or move a later root, hence the check before each
    // activation.
    std::vector<GameObject*> placed;
    for (auto& root : roots) {
        placed.push_back(root.get());
        scene->AddRoot(std::move(root));
    }
    for (GameObject* root : placed) {
        if (root->isAlive() && root->scene_ == scene) root->RefreshActivation(true);
    }
    if (request.mode == LoadSceneMode::Single) Time::state().levelLoadTime = Time::state().time;
    Invoke([&] { sceneLoaded_.Invoke(scene, request.mode); });
    // Reached even when a sceneLoaded handler throws, since Invoke catches and logs it.
    request.operation->Complete();
}

void Runtime::DestroyScene(Scene* scene) {
    // Takes the front root anew each time, because callbacks may add or remove roots and would
    // invalidate an iterator.
    while (!scene->roots_.empty()) {
        GameObject* root = scene->roots_.front().get();
        DestroyGameObjectNow(root);
        // Normally the root has been taken out by now. If it is still first, its destruction had
        // already begun and the call returned early; leaving it would repeat this loop forever.
        if (!scene->roots_.empty() && scene->roots_.front().get() == root) {
            Bury(std::move(scene->roots_.front()));  // its own destroy walk may still be running
            scene->roots_.erase(scene->roots_.begin());
        }
    }
    scene->loaded_ = false;
    if (scene == keptScene_) keptScene_ = nullptr;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
    // Keeps the scene alive until the sceneUnloaded handlers have run, though scenes_ no longer
    // lists it. It is freed on return, so handlers must not store the pointer.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (activeScene_ == scene) {
        activeScene_ = nullptr;
        // The first remaining scene other than the kept one takes over; with none left, the active
        // scene is null.
        for (const auto& s : scenes_) {
            if (s.get() != keptScene_) {
                activeScene_ = s.get();
                break;
            }
        }
    }
    Invoke([&] { sceneUnloaded_.Invoke(owned.get()); });
}

}  // namespace Engine
