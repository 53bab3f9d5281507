#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/HookList.h"
#include "engine/core/Ref.h"
#include "engine/routine/AsyncOperation.h"
#include "engine/routine/RoutineScheduler.h"

namespace Engine {

class Behaviour;
class GameObject;
class Scene;
struct SceneDocument;

enum class LoadSceneMode { Single = 0, Additive = 1 };

struct RuntimeOptions {
    std::filesystem::path dataPath;            // the package folder
    std::filesystem::path persistentDataPath;  // the writable data folder
    std::string identifier = "com.lumora.vantle";
    std::shared_ptr<Clock> clock;              // default: a real clock
};

// The running engine: scenes, the frame loop, lifecycle lists, routines and time. One exists
// at a time; it is reached through Runtime::Current() and the static facades (Time,
// SceneManager, Application). Main thread only.
//
// Frame order: time -> fixed steps -> main-thread queue and input steps -> scene loads ->
// pending Starts -> Update -> routines -> LateUpdate -> late step -> GUI pass -> end-of-frame
// destruction.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();

    // Runs one frame at the clock's present time.
    void Frame();
    // Manual clock only: advances the clock by dt, then runs one frame.
    void Step(double dt);
    // Steps with dt until pred holds (checked after each frame) or maxFrames ran; true if it held.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames, double dt);
    // Real-time loop paced by Time.targetFrameRate, until Quit or the limits (<= 0: none).
    // Returns the number of frames run.
    int Run(int maxFrames, double maxSeconds);

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // OnApplicationQuit to everything, then destroys every scene, the kept one too. Idempotent.
    void Shutdown();

    // OnApplicationPause / OnApplicationFocus to every active behaviour.
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    // While paused, frames still run but game time (scaled and unscaled) stands still; the first
    // frame after the pause ends adds no time either.
    void FreezeTime(bool frozen);
    bool timeFrozen() const { return timeFrozen_; }

    // Called once per frame after the main-thread queue is drained (event system, input).
    Event<>& inputStep() { return inputStep_; }
    // Raised once per frame right after LateUpdate, before the GUI pass: frame services that
    // animate what LateUpdate left (tweens) hook in here.
    Event<>& lateStep() { return lateStep_; }
    RoutineScheduler& routines() { return routines_; }
    const RuntimeOptions& options() const { return options_; }

    // Scenes.
    Scene* activeScene() const { return activeScene_; }
    bool SetActiveScene(Scene* scene);
    Scene* keptScene();
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* CreateScene(std::string name);
    // Queued; applied at the start of the next frame, so no component is running while its scene goes.
    std::shared_ptr<AsyncOperation> LoadScene(std::string name, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> LoadScene(std::string name, std::shared_ptr<const SceneDocument> document,
                                              LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> UnloadScene(Scene* scene);
    Event<Scene*, LoadSceneMode>& sceneLoaded() { return sceneLoaded_; }
    Event<Scene*>& sceneUnloaded() { return sceneUnloaded_; }
    // Where named scenes come from; later providers are asked first. Default: the package's
    // "Scenes/<name>.scene.json". A provider gives nullptr for a scene it does not have and throws
    // SceneFormatError for one it has that is malformed.
    using SceneProvider = std::function<std::shared_ptr<const SceneDocument>(const std::string& name)>;
    void AddSceneProvider(SceneProvider provider);

    // Lifecycle plumbing for GameObject and Behaviour.
    void RegisterBehaviour(Behaviour* behaviour);
    void UnregisterBehaviour(Behaviour* behaviour);
    void QueueStart(Behaviour* behaviour);
    void QueueDestroy(Object* object);
    void DestroyGameObjectNow(GameObject* object);
    void DestroyComponentNow(Component* component);

    // Runs a lifecycle callback; an exception escaping it is logged and the frame goes on.
    template <typename F>
    static void Invoke(F&& callback);

    // Open while engine code runs that may call back into a component: objects destroyed
    // meanwhile are dead at once (handles read empty, no further callback) but their memory is
    // freed only when the outermost scope closes, so no walker that is still running reads freed
    // memory. Every engine entry point that calls callbacks opens one.
    class CallScope {
    public:
        CallScope();
        ~CallScope();
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        Runtime* runtime_;
    };
    // Takes a destroyed object out of the tree: freed now, or when the outermost scope closes.
    void Bury(std::unique_ptr<Object> object);

private:
    struct PendingLoad {
        std::string name;
        std::shared_ptr<const SceneDocument> document;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;
        Scene* unload = nullptr;
    };

    void AdvanceTime();
    void RunFixedSteps();
    void ApplySceneRequests();
    void ApplyLoad(PendingLoad& load);
    std::shared_ptr<const SceneDocument> FindRequestedScene(const PendingLoad& request);
    void ApplyUnload(PendingLoad& unload);
    void DestroyScene(Scene* scene);
    void RunPendingStarts();
    void ProcessDestroyQueue();
    void ForEachBehaviour(const std::function<void(Behaviour*)>& call);
    void CallOnDestroy(Behaviour* behaviour);
    void FreeBuried();
    std::shared_ptr<const SceneDocument> FindScene(const std::string& name);
    static void LogEscaped(const std::exception* e);

    RuntimeOptions options_;
    double lastFrameClock_ = 0;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    bool timeFrozen_ = false;
    bool skipNextDelta_ = false;
    int callDepth_ = 0;
    std::vector<std::unique_ptr<Object>> buried_;

    HookList fixedUpdate_{FrameHook::FixedUpdate};
    HookList update_{FrameHook::Update};
    HookList lateUpdate_{FrameHook::LateUpdate};
    HookList onGui_{FrameHook::OnGUI};
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    RoutineScheduler routines_;
    Event<> inputStep_;
    Event<> lateStep_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* keptScene_ = nullptr;
    int nextSceneHandle_ = 0;
    std::vector<PendingLoad> sceneRequests_;
    std::vector<SceneProvider> sceneProviders_;
    Event<Scene*, LoadSceneMode> sceneLoaded_;
    Event<Scene*> sceneUnloaded_;
};

template <typename F>
void Runtime::Invoke(F&& callback) {
    CallScope scope;
    try {
        callback();
    } catch (const std::exception& e) {
        LogEscaped(&e);
    } catch (...) {
        LogEscaped(nullptr);
    }
}

}  // namespace Engine
