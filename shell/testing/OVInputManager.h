#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "shell/testing/OVInputEvent.h"
#include "shell/testing/OVInputModule.h"

namespace Engine {
class GameObject;
}

namespace TestInput {

class OVInput;

// Records touches as event lines and replays them as simulated input, checking that every
// simulated press reached what was pressed when recording; missing paths are retried, repaired
// from the live hierarchy or stepped back to the last press, within fixed limits. Main thread.
class OVInputManager {
public:
    using CaptureFn = std::function<void(std::string)>;
    using ReplayFn = std::function<void(bool, std::string, std::string, double)>;
    using FinishFn = std::function<void(bool, std::string)>;

    static constexpr int CHECK_LIMIT = 2;
    static constexpr float PATH_MATCHED_LIMIT = 0.8f;

    static OVInputManager& Instance();

    bool StartRecord(CaptureFn listener = nullptr);
    bool StopRecord();
    // Throws std::runtime_error for a line that is not an event before anything is installed.
    bool StartReplay(const std::vector<std::string>& lines, FinishFn finishListener, ReplayFn listener = nullptr);
    bool StartReplay(std::vector<std::shared_ptr<OVInputEvent>> events, FinishFn finishListener,
                     ReplayFn listener);
    bool StopReplay();
    void ClearReplayActions();
    void CallReplayAction(bool bSuccess, const std::string& targetPath, const std::string& currentPath,
                          double percent);
    bool IsIgnoredPointerEvent(const std::string& path) const;
    static std::string GetObjectPath(const Engine::GameObject* obj);

    std::string TryToGetCorrectPath(const std::string& path) const;
    std::string TryToGetCorrectPathHard(const std::string& path) const;
    bool ComparePath(const std::string& path, const std::string& correctPath) const;
    bool TryLastPressed(int index);

    int GameSpeedForTest = 1;
    std::vector<std::string> m_IgnoreList = {"/UIRoot(Clone)/Canvas/EventLock"};

private:
    OVInputManager() = default;

    OVInputModule* InstallModule();
    bool RemoveModule();
    void OnCapture(const std::shared_ptr<OVInputEvent>& e);
    void SimulateStep();
    void CheckTarget(const std::shared_ptr<OVInputEvent>& record);
    // Handles a missing target or camera; the event stays current.
    void OnMissing(OVInputEvent& e, bool targetMissing);
    bool SimulateVirtual(const OVInputEvent& e);
    void SimulatePointer(OVInputEvent& e, Engine::GameObject* target, Engine::GameObject* cameraObject);
    bool CameraMoving();
    void Miss(const OVInputEvent& expected, const std::string& got, double percent);
    // Ends the replay; the result of removing the module.
    bool Finish(bool result, const std::string& message);
    void DelayBase(float scaledWait);
    float ScaledWait(const OVInputEvent& e) const;
    static void UpdateLog(const std::string& text);

    std::shared_ptr<OVInput> m_currentInput;
    Engine::Ref<OVInputModule> m_currentIM;
    std::vector<std::shared_ptr<OVInputEvent>> m_ReplyInputEvents;
    int m_ReplyNowIndex = 0;
    std::shared_ptr<OVInputEvent> pressedIE;
    std::string tmpStr;
    int m_ErrorCount = 0;
    bool isPathChanged = false;
    std::map<std::string, std::string> changedPaths;
    float m_OVInputBaseTime = 0;
    CaptureFn m_CaptureAction;
    ReplayFn m_ReplayAction;
    FinishFn m_ReplayFinishAction;
    int m_ErrorId = 0;
    Engine::Vector3 __m_Position;
    bool _releaseFailedPress = false;
    Engine::Ref<Engine::GameObject> __m_Camera;
    Engine::Vector3 __m_CamPosition;
    float releaseTime = 0;
    bool replaying_ = false;
};

}  // namespace TestInput
