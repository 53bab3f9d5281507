/*
 * Records pointer events as JSON lines and replays them through an input module put on the current
 * event system. When recording, OnCapture turns capture times into waits and hands out each press
 * together with what followed it. In replay, SimulateStep plays the event at m_ReplyNowIndex once
 * its wait is over and moves the index on; CheckTarget then judges the event just behind the
 * index, and Miss may send the index back. Both sides share m_OVInputBaseTime, from which waits
 * are counted, and m_ErrorCount. Finish ends a replay, and RemoveModule brings back a replaced
 * module.
 */
#include "shell/testing/OVInputManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/render/Camera.h"
#include "shell/foundation/ObjectPath.h"
#include "shell/lua/LuaComponent.h"
#include "shell/lua/LuaManager.h"
#include "shell/testing/AutoTestingServer.h"
#include "scripting/lua/ValueTypes.h"
#include "shell/testing/OVInput.h"

namespace TestInput {
namespace {

// A leading slash yields an empty first part: "/A/B" becomes "", "A", "B". The path repair relies
// on this when it starts at index 1.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        // Without a further slash the count becomes huge, and substr cuts it at the end of the
        // text.
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) return parts;
        start = slash + 1;
    }
}

std::string Lower(std::string text) {
    // The unsigned char parameter matters, since tolower is undefined for negative char values
    // such as UTF-8 bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool HasDigit(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Two places, the even digit on a tie.
double Percent(int index, std::size_t count) {
    // Scaling by 100 twice before rounding keeps two decimals: 1 of 3 gives 3333.33, rounds to
    // 3333 and returns 33.33.
    return std::nearbyint(static_cast<double>(index) * 100.0 / static_cast<double>(count) * 100.0) / 100.0;
}

void SetAnyKey(bool down) {
    if (AutoTestingServer* server = AutoTestingServer::Instance()) server->SetAnyKey(down);
}

// The Lua table behind a scene object, when it carries a Lua behaviour.
LuaTable TableOf(Engine::GameObject* go) {
    // A null object or one without the component gives an empty table, so callers test isValid
    // before using it.
    auto* component = go ? go->GetComponent<LuaComponent>() : nullptr;
    return component ? component->GetLuaTable() : LuaTable();
}

}  // namespace

OVInputManager& OVInputManager::Instance() {
    static OVInputManager instance;
    return instance;
}

std::string OVInputManager::GetObjectPath(const Engine::GameObject* obj) {
    return ::GetObjectPath(obj);
}

bool OVInputManager::IsIgnoredPointerEvent(const std::string& path) const {
    return std::find(m_IgnoreList.begin(), m_IgnoreList.end(), path) != m_IgnoreList.end();
}

// Reuses a live module of our type if there is one; otherwise disables the others and adds one.
// Returns null only when there is no current event system.
OVInputModule* OVInputManager::InstallModule() {
    Engine::EventSystem* system = Engine::EventSystem::current();
    if (!system) return nullptr;
    Engine::GameObject* go = system->gameObject();
    std::shared_ptr<Engine::InputSource> source;  // the replaced module's, so recording sees the same input
    for (Engine::BaseInputModule* module : go->GetComponents<Engine::BaseInputModule>()) {
        if (module->isDestroyPending()) continue;  // a module removed earlier in this frame
        if (auto* ours = dynamic_cast<OVInputModule*>(module)) {
            ours->SetEnabled(true);
            m_currentIM = ours;
            return ours;
        }
        if (!source) source = module->inputOverride();
        // Disabled rather than destroyed, so that RemoveModule can switch a module back on.
        module->SetEnabled(false);
    }
    auto* added = go->AddComponent<OVInputModule>();
    added->SetInputOverride(source);
    m_currentIM = added;
    return added;
}

// State and callbacks are cleared before the early returns, so they go even when no event system
// is left. The result is true only if another module was enabled again.
bool OVInputManager::RemoveModule() {
    m_OVInputBaseTime = 0;
    m_currentInput.reset();
    ClearReplayActions();
    Engine::EventSystem* system = Engine::EventSystem::current();
    if (!system) return false;
    Engine::GameObject* go = system->gameObject();
    OVInputModule* module = m_currentIM.get();
    if (!module) module = go->GetComponent<OVInputModule>();
    if (!module) return false;
    Engine::Object::Destroy(module);
    m_currentIM = nullptr;
    for (Engine::BaseInputModule* other : go->GetComponents<Engine::BaseInputModule>()) {
        // The module just destroyed may still be among the components, so it is skipped by
        // pointer.
        if (other == module || other->isDestroyPending()) continue;
        other->SetEnabled(true);
        return true;
    }
    return false;
}

void OVInputManager::ClearReplayActions() {
    // The capture callback goes too; OnCapture tests for it and then simply has nobody to tell.
    m_CaptureAction = nullptr;
    m_ReplayAction = nullptr;
    m_ReplayFinishAction = nullptr;
}

void OVInputManager::CallReplayAction(bool bSuccess, const std::string& targetPath, const std::string& currentPath,
                                      double percent) {
    if (m_ReplayAction) m_ReplayAction(bSuccess, targetPath, currentPath, percent);
}

void OVInputManager::UpdateLog(const std::string& text) {
    if (LuaManager* lua = LuaManager::Instance()) lua->HostCallLuaMethod("AutoTestingServer", "UpdateLog", {text});
}

// ---- recording ----

bool OVInputManager::StartRecord(CaptureFn listener) {
    // Restarts numbering so that the first captured event has id 1.
    OVInputEvent::nextId = 0;
    // A module already in place counts as success; the listener passed now is not stored.
    if (m_currentIM) return true;
    OVInputModule* module = InstallModule();
    if (!module) return false;
    m_CaptureAction = std::move(listener);
    // The first event's wait is counted from here, the start of recording.
    m_OVInputBaseTime = Engine::Time::unscaledTime();
    module->SetWorkType(OVInputModule::WorkType::Record);
    module->OnCaptureEvent.Add([this](std::shared_ptr<OVInputEvent> e) { OnCapture(e); });
    return true;
}

// Holds a press in pressedIE and gathers the later lines in tmpStr until a release arrives, then
// hands out press and lines as one text. Drags and releases with no press before them are not
// handed out, though they still move the base time.
void OVInputManager::OnCapture(const std::shared_ptr<OVInputEvent>& e) {
    const float captured = e->time;
    if (e->state == "dragging") {
        e->time = 0.01f;
        // Drags get a fixed short wait, and the base is set 0.3 s back so the next event keeps a
        // longer one: a drag at 10.0 sets 9.7, and a release at 10.1 records 0.4.
        m_OVInputBaseTime = captured - 0.3f;
    } else {
        e->time = captured - m_OVInputBaseTime;
        m_OVInputBaseTime = captured;
    }
    bool abandoned = false;
    if (pressedIE) {
        tmpStr += e->ToJson() + "\n";
        // A second press means the first never saw its release. The gathered text is replaced by a
        // release copied from the first press, which drops any drags in between.
        if (e->state == "pressed") {
            OVInputEvent release = *pressedIE;
            release.state = "released";
            tmpStr = release.ToJson() + "\n";
            abandoned = true;
        }
    }
    if ((e->state == "released" && pressedIE) || abandoned) {
        // An event ending on this virtual path hands its path and position to the press, so replay
        // treats the press as a camera move and does not look up an object.
        if (e->path == "!IslandCamera") {
            pressedIE->path = e->path;
            pressedIE->position = e->position;
        }
        tmpStr = pressedIE->ToJson() + "\n" + tmpStr;
        Engine::Debug::Log("[OVInputManager] RecordEvent : " + tmpStr);
        if (m_CaptureAction) m_CaptureAction(tmpStr);
        pressedIE.reset();
        tmpStr.clear();
    }
    // This must come after the block above, whose reset would otherwise throw away a press that
    // has just replaced an abandoned one.
    if (e->state == "pressed") pressedIE = e;
}

// A press still waiting for its release is discarded, not handed to the listener.
bool OVInputManager::StopRecord() {
    pressedIE.reset();
    tmpStr.clear();
    return RemoveModule();
}

// ---- replay ----

bool OVInputManager::StartReplay(const std::vector<std::string>& lines, FinishFn finishListener, ReplayFn listener) {
    if (lines.empty()) return false;
    std::vector<std::shared_ptr<OVInputEvent>> events;
    events.reserve(lines.size());
    // All lines are parsed before anything is installed, so a malformed line throws while the
    // module and the state are still untouched.
    for (const std::string& line : lines) events.push_back(OVInputEvent::FromJson(line));
    return StartReplay(std::move(events), std::move(finishListener), std::move(listener));
}

bool OVInputManager::StartReplay(std::vector<std::shared_ptr<OVInputEvent>> events, FinishFn finishListener,
                                 ReplayFn listener) {
    OVInputModule* module = InstallModule();
    if (!module) return false;
    m_ReplayFinishAction = std::move(finishListener);
    m_ReplayAction = std::move(listener);
    m_ErrorCount = 0;
    m_OVInputBaseTime = Engine::Time::unscaledTime();
    module->SetWorkType(OVInputModule::WorkType::Replay);
    // A fresh input object starts with no button held, whatever an earlier replay left behind.
    m_currentInput = std::make_shared<OVInput>();
    module->SetInputOverride(m_currentInput);
    m_ReplyNowIndex = 0;
    m_ReplyInputEvents = std::move(events);
    replaying_ = true;
    // The first hook drives the replay one step at a time; the second checks what the module
    // reports having hit.
    module->OnInputEventReplayEvent.Add([this] { SimulateStep(); });
    module->OnCaptureEvent.Add([this](std::shared_ptr<OVInputEvent> e) { CheckTarget(e); });
    return true;
}

// The finish listener hears this as a failure. With no replay running, nothing is called and the
// result is false.
bool OVInputManager::StopReplay() {
    return Finish(false, "User cancelled replay.");
}

float OVInputManager::ScaledWait(const OVInputEvent& e) const {
    // Higher speed shortens the wait: 1.2 s at speed 4 is 0.3 s. The lower bound of 1 avoids
    // dividing by zero.
    return e.time / static_cast<float>(std::max(GameSpeedForTest, 1));
}

// Sets when a retry is due, which is the base plus the event's wait. A wait of 0.5 comes due 2.5 s
// from now, and a wait of 3 after 3 s, so a retry always leaves the scene at least 2 s.
void OVInputManager::DelayBase(float scaledWait) {
    const float now = Engine::Time::unscaledTime();
    m_OVInputBaseTime = scaledWait > 2 ? now : now + 2;
}

// Plays at most one event per call. A return without moving the index means the same event is
// looked at again on the next call.
void OVInputManager::SimulateStep() {
    if (!replaying_ || !m_currentInput) return;
    if (m_ReplyInputEvents.empty()) {
        Finish(false, "Replay events is null or empty.");
        return;
    }
    OVInput& in = *m_currentInput;
    if (m_ReplyNowIndex >= static_cast<int>(m_ReplyInputEvents.size())) {
        Engine::Debug::Log("[OVInputManager] finish m_ReplyNowIndex >= m_ReplyInputEvents.Length");
        in.MousePresent = false;
        std::string lines;
        // On success the message holds all events as JSON lines if a path was repaired, and is
        // empty otherwise.
        if (isPathChanged) {
            for (const auto& e : m_ReplyInputEvents) lines += e->ToJson() + "\n";
        }
        Finish(true, lines);
        return;
    }
    in.MousePresent = true;
    // Down and up last a single step, so they are cleared before the waiting check. MouseButton is
    // left alone so that a press stays held between events.
    in.MouseButtonDown[0] = in.MouseButtonUp[0] = false;
    OVInputEvent& e = *m_ReplyInputEvents[static_cast<std::size_t>(m_ReplyNowIndex)];
    const float now = Engine::Time::unscaledTime();
    const float wait = ScaledWait(e);
    if (now < m_OVInputBaseTime + wait) {
        // A press that hit the wrong object is let go while its retry is pending. CheckTarget
        // later clears the flag and skips one report, so this extra release is not judged as an
        // event.
        if (_releaseFailedPress) {
            in.MouseButton[0] = false;
            in.MouseButtonUp[0] = true;
            __m_Position = {};
        }
        return;
    }
    if (now - m_OVInputBaseTime - wait > 0.05f) {
        Engine::Debug::Log(fmt::format("[OVInputManager][TimeWARNNING] simulate event:{} Time={} expectedTime={}", e.id,
                                       now - m_OVInputBaseTime, wait));
    }
    // Counted from the actual time, not the due time, so a late event delays the following ones
    // and does not squeeze them together.
    m_OVInputBaseTime = now;
    Engine::Debug::Log(fmt::format("[OVInputManager] simulate event:{}, state={}", e.id, e.state));
    Engine::GameObject* target = Engine::GameObject::Find(e.path);
    // A mask scaled to zero width is given time to appear: starting from a count of 0, two visits
    // delay the event and the third skips it.
    if (e.path == "/UIRoot(Clone)/Canvas/windowMask" && target && target->transform()->localScale().x == 0) {
        if (m_ErrorCount < 2) {
            ++m_ErrorCount;
            return DelayBase(wait);
        }
        ++m_ReplyNowIndex;
        return;
    }
    // Virtual paths name no scene object, so they must be handled before the missing-target check.
    // The index moves on even if the action could not be carried out.
    if (e.path.starts_with("!")) {
        SimulateVirtual(e);
        ++m_ReplyNowIndex;
        return;
    }
    // A release needs no target, as the pointer goes up where it is. It is therefore handled
    // before the check that the target exists.
    if (e.state == "released") {
        releaseTime = e.time;
        __m_Position = {};
        in.MouseButton[0] = false;
        in.MouseButtonUp[0] = true;
        SetAnyKey(false);
        ++m_ReplyNowIndex;
        return;
    }
    // No camera path: an overlay canvas, whose world space is the screen.
    Engine::GameObject* cameraObject = e.camera.empty() ? nullptr : Engine::GameObject::Find(e.camera);
    if (!target || (!e.camera.empty() && !cameraObject)) return OnMissing(e, !target);
    // At raised speed a press waits for the camera to settle, since its screen point would shift
    // under a moving camera.
    if (e.state == "pressed" && GameSpeedForTest > 1 && CameraMoving()) return;
    SimulatePointer(e, target, cameraObject);
}

// Goes through three stages for a missing target or camera: retry with a delay, repair the path,
// then rewind to an earlier press. Only when all of them fail does the replay end.
void OVInputManager::OnMissing(OVInputEvent& e, bool targetMissing) {
    const float wait = ScaledWait(e);
    const std::string key = targetMissing ? e.path : e.camera;
    // Starting from 0 this allows CHECK_LIMIT + 1 retries, because the count is compared before it
    // is raised.
    if (m_ErrorCount <= CHECK_LIMIT) {
        ++m_ErrorCount;
        DelayBase(wait);
        Engine::Debug::Log(fmt::format("[OVInputManager] Retry find {}. Times: {}", key, m_ErrorCount));
        return;
    }
    // Failed repairs are remembered as an empty string too, so the costly scene search runs once
    // per path in a replay.
    auto it = changedPaths.find(key);
    if (it == changedPaths.end()) it = changedPaths.emplace(key, TryToGetCorrectPath(key)).first;
    const std::string repaired = it->second;
    if (!repaired.empty()) {
        (targetMissing ? e.path : e.camera) = repaired;
        isPathChanged = true;
        Engine::Debug::Log(fmt::format("[OVInputManager] simulate event: id={} change path", e.id));
        UpdateLog(fmt::format("[WARNNING] id={} change path;\nbefore:{}\nafter:{}", e.id, key, repaired));
        // The event now carries the new path, which gets its own full set of retries.
        m_ErrorCount = 0;
        DelayBase(wait);
        return;
    }
    if (TryLastPressed(m_ReplyNowIndex)) {
        m_ErrorCount = 0;
        return;
    }
    Finish(false, fmt::format("Cannot find {}.", key));
}

// False means the event could not be carried out. A Lua error is only logged and still counts as
// handled.
bool OVInputManager::SimulateVirtual(const OVInputEvent& e) {
    if (e.path == "!IslandCamera") {
        LuaTable table = TableOf(Engine::GameObject::Find("input"));
        if (!table.isValid()) return false;
        const Scripting::LuaFunction fn = table.GetFunction("_SetCameraTo");
        if (!fn) return false;
        try {
            fn.Call(table, e.position, false);
        } catch (const std::exception& error) {
            Engine::Debug::LogError(std::string("LuaException: ") + error.what());
        }
        return true;
    }
    if (e.path == "!StoreItem") {
        Engine::GameObject* inventory = Engine::GameObject::Find("Inventory");
        Engine::GameObject* uiCamera = Engine::GameObject::Find("/UIRoot(Clone)/Camera");
        Engine::GameObject* board = Engine::GameObject::Find("boardCamera");
        auto* ui = uiCamera ? uiCamera->GetComponent<Engine::Camera>() : nullptr;
        auto* boardCam = board ? board->GetComponent<Engine::Camera>() : nullptr;
        if (!inventory || !ui || !boardCam) return false;
        // The inventory's place is taken to the screen by the UI camera and back into the world by
        // the board camera. Storing the result in __m_Position lets following drags add their
        // offsets to it.
        const Engine::Vector3 screen = ui->WorldToScreenPoint(inventory->transform()->position());
        __m_Position = boardCam->ScreenToWorldPoint(screen);
        m_currentInput->MousePosition = {screen.x, screen.y};
        return true;
    }
    return false;
}

// Compares the "input" object's position with the one seen before. The first call only remembers
// it and reports no movement.
bool OVInputManager::CameraMoving() {
    if (!__m_Camera) {
        __m_Camera = Engine::GameObject::Find("input");
        if (__m_Camera) __m_CamPosition = __m_Camera->transform()->position();
        return false;
    }
    const Engine::Vector3 position = __m_Camera->transform()->position();
    const Engine::Vector3 d = position - __m_CamPosition;
    const bool known = !(__m_CamPosition == Engine::Vector3{});
    // The limit is on the squared distance, so 1e-10 stands for a move of 0.00001 units.
    if (!known || d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f) return false;
    __m_CamPosition = position;
    // Pushes the press back by half a second plus its own wait; the position is then compared
    // again, until two looks agree.
    m_OVInputBaseTime = Engine::Time::unscaledTime() + 0.5f;
    Engine::Debug::Log("[OVInputManager] camera moving");
    return true;
}

void OVInputManager::SimulatePointer(OVInputEvent& e, Engine::GameObject* target, Engine::GameObject* cameraObject) {
    const bool press = e.state == "pressed";
    if (press) {
        Engine::GameObject* handler = Engine::ExecuteEvents::GetEventHandler<Engine::IPointerClickHandler>(target);
        // Clicks may be handled by a parent of the target. Its path is kept so that CheckTarget
        // can accept a hit reported there.
        if (handler && handler != target) e.handlerPath = ::GetObjectPath(handler);
    }
    Engine::Camera* camera = cameraObject ? cameraObject->GetComponent<Engine::Camera>() : nullptr;
    if (cameraObject && !camera) return OnMissing(e, false);
    // Without a camera the world point is used as the screen point unchanged.
    const auto toScreen = [camera](Engine::Vector3 world) { return camera ? camera->WorldToScreenPoint(world) : world; };
    Engine::Vector3 world;
    if (e.state == "dragging") {
        // Drag offsets add up from the press point: a press at (10, 5, 0) and drags of (2, 0, 0)
        // and (1, 0, 0) end at (13, 5, 0).
        __m_Position = __m_Position + e.position;
        world = __m_Position;
    } else {
        world = target->transform()->TransformPoint(e.position);
    }
    Engine::Vector3 screen = toScreen(world);
    const bool offScreen = screen.x < 0 || screen.y < 0 || screen.x > static_cast<float>(Engine::Screen::width()) ||
                           screen.y > static_cast<float>(Engine::Screen::height());
    // An order cell outside the screen cannot be hit, so the Lua object named by part 8 of the
    // path is asked to scroll to it. The cell's own position is then projected again, as the
    // earlier point is out of date.
    if (press && offScreen && e.path.find("OrderCell(Clone)") != std::string::npos) {
        const std::vector<std::string> parts = Split(e.path);
        LuaTable table = parts.size() > 8 ? TableOf(Engine::GameObject::Find(parts[8])) : LuaTable();
        const Scripting::LuaFunction fn = table.isValid() ? table.GetFunction("ScrollToOrder") : Scripting::LuaFunction();
        if (fn) {
            try {
                fn.Call(table);
            } catch (const std::exception& error) {
                Engine::Debug::LogError(std::string("LuaException: ") + error.what());
            }
            screen = toScreen(target->transform()->position());
        }
    }
    m_currentInput->MousePosition = {screen.x, screen.y};
    Engine::Debug::Log(fmt::format("[OVInputManager] simulate event position:({:.2f}, {:.2f}) path:{}", screen.x,
                                   screen.y, e.path));
    // Only a press changes the button; a drag just moves the pointer with the button still held.
    if (press) {
        __m_Position = world;
        m_currentInput->MouseButton[0] = true;
        m_currentInput->MouseButtonDown[0] = true;
        SetAnyKey(true);
    }
    // Moved on before the module reports its hit, which is why CheckTarget looks at index - 1.
    ++m_ReplyNowIndex;
}

// Accepts the reported object if its path contains the expected one, contains the expected click
// handler, or is similar enough by ComparePath. Anything else goes to Miss.
void OVInputManager::CheckTarget(const std::shared_ptr<OVInputEvent>& record) {
    const int count = static_cast<int>(m_ReplyInputEvents.size());
    // At index 0 no event has been played yet, so there is nothing to compare.
    if (!replaying_ || m_ReplyNowIndex == 0 || m_ReplyNowIndex > count) return;
    if (_releaseFailedPress) {
        _releaseFailedPress = false;
        return;
    }
    const OVInputEvent& expected = *m_ReplyInputEvents[static_cast<std::size_t>(m_ReplyNowIndex - 1)];
    const double percent = Percent(m_ReplyNowIndex, m_ReplyInputEvents.size());
    // A drag goes where the finger goes (its press was checked already); simulating one again
    // would add its offset twice and carry the pointer past the recorded point.
    if (expected.state == "released" || expected.state == "dragging" ||
        record->path.find(expected.path) != std::string::npos) {
        CallReplayAction(true, expected.path, "", percent);
        m_ErrorCount = 0;
        return;
    }
    const bool alike =
        (!expected.handlerPath.empty() && record->path.find(expected.handlerPath) != std::string::npos) ||
        ((expected.path.find("FairyWarehouseView(Clone)") != std::string::npos ||
          expected.path.find("OceanWarehouseView(Clone)") != std::string::npos) &&
         (expected.state == "dragging" || expected.state == "released")) ||
        expected.path.find("!StoreItem") != std::string::npos || record->path.find("!StoreItem") != std::string::npos;
    if (!alike) {
        Engine::Debug::Log(fmt::format("[OVInputManager] simulate event: id={}, times={}, msg=[get: {}, expected: {}]",
                                       expected.id, m_ErrorCount, record->path, expected.path));
    }
    if (alike || ComparePath(expected.path, record->path)) {
        CallReplayAction(true, expected.path, record->path, percent);
        m_ErrorCount = 0;
        return;
    }
    Miss(expected, record->path, percent);
}

void OVInputManager::Miss(const OVInputEvent& expected, const std::string& got, double percent) {
    // Tells SimulateStep to let go of the button before this press is tried again.
    if (expected.state == "pressed") _releaseFailedPress = true;
    if (m_ErrorCount <= CHECK_LIMIT) {
        ++m_ErrorCount;
        CallReplayAction(false, expected.path, got, percent);
        // Stepping back makes SimulateStep play the same event again once the delay is over.
        --m_ReplyNowIndex;
        DelayBase(ScaledWait(expected));
        return;
    }
    const std::string line = expected.ToJson();
    // The index has already passed the failed event, so that event is at index - 1.
    if (!TryLastPressed(m_ReplyNowIndex - 1)) {
        Finish(false, fmt::format("Cannot simulate[{}]. Failed over {} times!!!", line, CHECK_LIMIT));
        return;
    }
    const std::string message = fmt::format(
        "[OVInputManager] Failed over 3 times Retry [{}]!!! , Retry previous action : {}!!!", line, m_ReplyNowIndex);
    Engine::Debug::Log(message);
    // A rewind is reported as success, with the message in place of the target path, because the
    // replay goes on.
    CallReplayAction(true, message, got, percent);
    m_ErrorCount = 0;
}

// Rewinds to the nearest press before the given event. With press, release, press, release, a
// failure at index 2 passes the release at 1 and resumes at 0.
bool OVInputManager::TryLastPressed(int index) {
    if (index < 0 || index >= static_cast<int>(m_ReplyInputEvents.size())) return false;
    const OVInputEvent& e = *m_ReplyInputEvents[static_cast<std::size_t>(index)];
    // Each rewind needs a higher event id than the last one, so a replay cannot loop for ever on
    // the same failure.
    if (e.id <= m_ErrorId) return false;
    m_ErrorId = e.id;
    DelayBase(ScaledWait(e));
    int back = index - 1;
    while (back > 0 && m_ReplyInputEvents[static_cast<std::size_t>(back)]->state != "pressed") --back;
    // If the failing event is the first, back is -1 and the replay restarts at 0.
    m_ReplyNowIndex = std::max(back, 0);
    const int id = m_ReplyInputEvents[static_cast<std::size_t>(m_ReplyNowIndex)]->id;
    UpdateLog(fmt::format("[WARNNING] Retry simulate event: id={} !!!", id));
    Engine::Debug::Log(fmt::format("[OVInputManager] Retry simulate event: id={} !!!", id));
    return true;
}

// Clears the event list, so callers holding a reference to an event must return straight after
// this call.
bool OVInputManager::Finish(bool result, const std::string& message) {
    if (!replaying_) return false;
    // Cleared before the listener runs, so a listener that stops the replay gets false instead of
    // entering here twice.
    replaying_ = false;
    releaseTime = 0;
    __m_Camera = nullptr;
    GameSpeedForTest = 1;
    isPathChanged = false;
    __m_CamPosition = {};
    changedPaths.clear();
    m_ErrorId = 0;
    _releaseFailedPress = false;
    // A copy is called because the listener may clear the stored callbacks while it is still
    // running.
    FinishFn finish = m_ReplayFinishAction;
    if (finish) finish(result, message);
    const bool removed = RemoveModule();
    m_ReplyInputEvents.clear();
    m_ReplyNowIndex = 0;
    return removed;
}

// ---- path repair ----

std::string OVInputManager::TryToGetCorrectPath(const std::string& path) const {
    // Drops leading names until something is found: "/Root/A/B" is looked up as "Root/A/B", then
    // "A/B", then "B".
    std::string rest = path.starts_with("/") ? path.substr(1) : path;
    Engine::GameObject* found = Engine::GameObject::Find(rest);
    while (!found) {
        const std::size_t slash = rest.find('/');
        if (slash == std::string::npos) break;
        rest = rest.substr(slash + 1);
        found = Engine::GameObject::Find(rest);
    }
    std::string candidate = found ? ::GetObjectPath(found) : std::string();
    // A short tail can match an unrelated object, so its full path must still resemble the wanted
    // one.
    if (ComparePath(path, candidate)) return candidate;
    candidate = TryToGetCorrectPathHard(path);
    return ComparePath(path, candidate) ? candidate : std::string();
}

// Finds the longest leading part of the path that still exists, then matches the remaining names
// among everything below it. The caller checks the result, which may be no more than that leading
// part.
std::string OVInputManager::TryToGetCorrectPathHard(const std::string& path) const {
    const std::vector<std::string> parts = Split(path);
    std::string prefix;
    std::size_t k = 1;
    Engine::GameObject* prefixObject = nullptr;
    for (; k < parts.size(); ++k) {
        Engine::GameObject* next = Engine::GameObject::Find(prefix + "/" + parts[k]);
        if (!next) break;
        prefix += "/" + parts[k];
        prefixObject = next;
    }
    if (prefix.empty() || !prefixObject) return {};
    std::map<std::string, std::vector<std::string>> byName;
    byName[Lower(parts[k - 1])].push_back(prefix);
    std::deque<Engine::GameObject*> queue{prefixObject};
    // The walk is breadth-first, so among objects with the same name the ones nearer the top come
    // first in the list.
    while (!queue.empty()) {
        Engine::GameObject* at = queue.front();
        queue.pop_front();
        for (const auto& child : at->children()) {
            byName[Lower(child->name())].push_back(::GetObjectPath(child.get()));
            queue.push_back(child.get());
        }
    }
    std::string best = prefix;
    // A name found nowhere is skipped, and each match must extend the best path so far. If Panel
    // in "/Root/Panel/Item" now sits under Frame, best grows from "/Root" to "/Root/Frame/Panel"
    // and then to its Item.
    for (std::size_t j = k; j < parts.size(); ++j) {
        const auto it = byName.find(Lower(parts[j]));
        if (it == byName.end()) continue;
        for (const std::string& candidate : it->second) {
            if (candidate.find(best) != std::string::npos) {
                best = candidate;
                break;
            }
        }
    }
    return best;
}

// Measures how many parts of the first path also occur in the second, ignoring order but using
// each occurrence once. Extra parts in the second path cost nothing.
bool OVInputManager::ComparePath(const std::string& path, const std::string& correctPath) const {
    if (correctPath.empty()) return false;
    std::map<std::string, int> counts;
    for (const std::string& part : Split(correctPath)) ++counts[part];
    const std::vector<std::string> parts = Split(path);
    int matched = 0;
    for (const std::string& part : parts) {
        auto it = counts.find(part);
        if (it != counts.end() && it->second > 0) {
            --it->second;
            ++matched;
        } else if (HasDigit(part)) {
            // Numbered names must match exactly: "Item3" against "Item4" fails however well the
            // rest agrees.
            return false;
        }
    }
    // For "/A/B/C" against "/A/X/C" the empty part, A and C match, giving 3 of 4 or 0.75 to hold
    // against the limit.
    return static_cast<float>(matched) / static_cast<float>(parts.size()) >= PATH_MATCHED_LIMIT;
}

}  // namespace TestInput
